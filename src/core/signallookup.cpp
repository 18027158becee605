// Look-ups of input signals and IP cameras by id, over the two stores'
// snapshots (declared in utils.h).

#include "cipcsignalsource.h"
#include "csignalsource.h"
#include "utils.h"

void getSignalBasicInfo(const sSignalInfo& signal, sISBasicInfo& basicInfo)
{
    basicInfo.signalID = signal.signalID;
    basicInfo.sourceID = signal.sourceID;
    basicInfo.signalName = signal.signalName;
    basicInfo.right = signal.right;
    basicInfo.signalState = signal.status;
    basicInfo.signalType = signal.signalType;
    basicInfo.streamUrl = signal.streamURL;
}

// Looks in the signal store first, so an id that both stores know is answered as a signal. When
// neither has it, the result is false and basicInfo keeps what the caller had in it.
bool getIPCSignalBasicInfo(qint64 sigID, sISBasicInfo& basicInfo)
{
    // Kept by name while the pointer from find is in use.
    const CSignalSource::IndexedSignals signalsNow = CSignalSource::getInstance()->indexedSignals();
    if (const sSignalInfo* signal = signalsNow.find(sigID)) {
        getSignalBasicInfo(*signal, basicInfo);
        return true;
    }
    sIPCInfo camera;
    if (CIpcSignalSource::getInstance()->getDefIpcSignal(sigID, camera)) {
        basicInfo.signalID = camera.signalID;
        basicInfo.right = camera.right;
        basicInfo.signalName = camera.name;
        basicInfo.signalState = e_online;
        basicInfo.signalType = 3; // IP camera
        // Not above 0, so by the clip test in getIPCSignalIdList this is no copy.
        basicInfo.sourceID = -1;
        basicInfo.streamUrl = camera.subStreamUrl;
        return true;
    }
    return false;
}

// Earlier content of vID is dropped; the result is true even when the store is empty.
bool GetSignalIdList(std::vector<qint64>& vID)
{
    vID.clear();
    for (const sSignalInfo& s : CSignalSource::getInstance()->getAllSignal())
        vID.push_back(s.signalID);
    return true;
}

bool GetIPCIdList(std::vector<qint64>& vID)
{
    vID.clear();
    for (const sIPCInfo& c : CIpcSignalSource::getInstance()->getIpcSignalSrcList())
        vID.push_back(c.signalID);
    return true;
}

// Signals come first, then cameras. With pushChilpSignal true the cropped copies are left out.
bool getIPCSignalIdList(std::vector<qint64>& vID, bool pushChilpSignal)
{
    vID.clear();
    for (const sSignalInfo& s : CSignalSource::getInstance()->getAllSignal()) {
        // A record with id 7 and source 5 is a copy; with source 7, 0 or -1 it is not.
        const bool isClip = s.sourceID > 0 && s.sourceID != s.signalID;
        if (pushChilpSignal && isClip)
            continue;
        vID.push_back(s.signalID);
    }
    for (const sIPCInfo& c : CIpcSignalSource::getInstance()->getIpcSignalSrcList())
        vID.push_back(c.signalID);
    return true;
}
