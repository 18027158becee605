/*
 * Asks the observer about the signal being delivered before it raises the toast.
 */
#include "dialog/customUI/csyncchangetip.h"

#include "dialog/customUI/toastdialog.h"
#include "observer/cmultidevsyncobserver.h"

void CSyncChangeTip::show(const QString& text)
{
    if (CMultiDevSyncObserver::getInstanceObject()->deliversOwnAnswer())
        return;
    ToastDialog::popUp(text, e_tip);
}
