/*
 * Carries a failed save from the store's handler to the GUI thread and shows it as a toast, or
 * holds it until mainWindowShown(). The flag in CAppRestart decides whether a notice may still
 * appear.
 */
#include "dialog/csavefailurenotice.h"

#include <QDir>

#include "core/capprestart.h"
#include "core/cconfig.h"
#include "dialog/customUI/toastdialog.h"
#include "ui/mainwindowlookup.h"

CSaveFailureNotice* CSaveFailureNotice::instance()
{
    // Never destroyed: the store may report a save while the process ends.
    static CSaveFailureNotice* const notice = new CSaveFailureNotice();
    return notice;
}

void CSaveFailureNotice::install()
{
    CSaveFailureNotice* notice = instance();
    CConfig::getInstance()->setSaveFailedHandler([notice](const QString& path, const QString& reason) {
        // The strings are copied into the queued call, because the handler's references may be
        // gone when it runs.
        QMetaObject::invokeMethod(
            notice, [notice, path, reason] { notice->failed(path, reason); }, Qt::QueuedConnection);
    });
}

void CSaveFailureNotice::mainWindowShown()
{
    CSaveFailureNotice* notice = instance();
    if (notice->m_pendingPath.isEmpty())
        return;
    const QString path = notice->m_pendingPath;
    const QString reason = notice->m_pendingReason;
    // Cleared before showing, so a second call finds nothing held.
    notice->m_pendingPath.clear();
    notice->m_pendingReason.clear();
    notice->show(path, reason);
}

QString CSaveFailureNotice::text(const QString& path, const QString& reason)
{
    // Both values go into one arg() call, so a "%2" inside the path is not replaced.
    return tr("无法保存 %1（%2）：本次运行中更改的设置和记住的账号下次启动时不会保留。")
        .arg(QDir::toNativeSeparators(path), reason);
}

void CSaveFailureNotice::failed(const QString& path, const QString& reason)
{
    if (CAppRestart::isSettingsNoticeGiven())
        return;
    if (!findMainWindow()) {
        // Only the first failure is held.
        if (m_pendingPath.isEmpty()) {
            m_pendingPath = path;
            m_pendingReason = reason;
        }
        return;
    }
    show(path, reason);
}

void CSaveFailureNotice::show(const QString& path, const QString& reason)
{
    if (CAppRestart::isSettingsNoticeGiven())
        return;
    CAppRestart::markSettingsNoticeGiven();
    ToastDialog::popUp(text(path, reason), e_erro);
}
