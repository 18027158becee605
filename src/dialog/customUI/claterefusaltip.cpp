#include "dialog/customUI/claterefusaltip.h"

#include "crequesttable.h"
#include "dialog/customUI/toastdialog.h"

QString CLateRefusalTip::textFor(int requestCode)
{
    // The texts are the request table's, translated in this class's context.
    const char* text = CRequestTable::lateRefusalText(requestCode);
    return text ? tr(text) : QString();
}

void CLateRefusalTip::show(int requestCode)
{
    if (CRequestTable::isTold(requestCode))
        return;
    const QString text = textFor(requestCode);
    if (!text.isEmpty())
        ToastDialog::popUp(text, e_erro);
}
