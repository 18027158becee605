/*
 * Refills the camera store from the camera list reply and, only when the store reports a
 * difference, emits the signal and then runs the preview check. A static helper picks a dotted
 * address out of a URL.
 */
#include "observer/cipcsignalsrcobserver.h"

#include "core/cipcsignalsource.h"
#include "net/parse/replyrecord.h"
#include "observer/previewcheck.h"
#include "utils.h"

#include <QCoreApplication>

#include <regex>

CIpcSignalSrcObserver* CIpcSignalSrcObserver::getInstanceObject()
{
    static CIpcSignalSrcObserver* instance = [] {
        auto* observer = new CIpcSignalSrcObserver; // never destroyed
        if (QCoreApplication* app = QCoreApplication::instance())
            observer->moveToThread(app->thread());
        return observer;
    }();
    return instance;
}

void CIpcSignalSrcObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    const auto* reply = recordOf<server_send2host_IPCInfo>(cmd, pData);
    if (!reply)
        return;
    // Stored from the last camera to the first, so cameras whose names
    // compare equal stand in reverse reply order.
    const std::vector<sIPCInfo> reversed(reply->vIPCInfo.rbegin(), reply->vIPCInfo.rend());
    if (!CIpcSignalSource::getInstance()->refill(reversed))
        return;
    emit ipcSignalDataBack();
    checkPlayer();
}

void CIpcSignalSrcObserver::checkPlayer()
{
    std::vector<qint64> ids;
    GetIPCIdList(ids);
    ::checkPlayer(ids);
}

std::string CIpcSignalSrcObserver::extractIpFromUrl(const std::string& url)
{
    // The parts are matched by digit count, not by value, so 999 passes too; static, so the
    // pattern is compiled once.
    static const std::regex address(R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})");
    std::smatch match;
    if (!std::regex_search(url, match, address) || match.position(0) == 0)
        return std::string();
    return match.str(0);
}
