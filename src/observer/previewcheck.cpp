#include "observer/previewcheck.h"

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "player/cframe.h"
#include "player/playutils.h"
#include "utils.h"

#include <algorithm>
#include <string>

void checkPlayer(const std::vector<qint64>& storeIds)
{
    const std::vector<long long> openIds = getCurRenderSignal();
    for (long long id : openIds) {
        sISBasicInfo info;
        if (!getIPCSignalBasicInfo(id, info)) {
            deleteSignal(id);
            continue;
        }
        // A camera plays its sub stream, or its main one when it has no sub
        // stream or the operator chose it: compare with what the device would
        // choose now, so neither case restarts at every poll.
        std::string wantedUrl = info.streamUrl;
        if (!CSignalSource::getInstance()->IsSignalID(id)) {
            CIpcSignalSource* cameras = CIpcSignalSource::getInstance();
            wantedUrl = CFrame::getInstance()->GetWantedUrl(id, cameras->GetMainStreamURL(id), cameras->GetSubStreamURL(id));
        }
        if (GetSignalUrl(id) != wantedUrl) {
            SetSignalUrl(id);
        }
    }
    for (qint64 id : storeIds) {
        if (std::find(openIds.begin(), openIds.end(), id) != openIds.end()) {
            continue;
        }
        // Only opening depends on the preview switch.
        if (CConfig::getInstance()->isScrnPreveiewOpen()) {
            addSignal(id);
        }
    }
}
