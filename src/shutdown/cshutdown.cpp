#include "cshutdown.h"

#include "core/callocatortrim.h"
#include "core/cconfig.h"
#include "core/csingleinstance.h"
#include "logger/clogger.h"
#include "net/cmanagerdetect.h"
#include "player/cframe.h"
#include "player/crenderthread.h"
#include "sender/csender.h"

#include <mutex>

void CShutdown::run()
{
    static std::mutex roadMutex; // a second call waits for the first, then finds everything done
    std::lock_guard<std::mutex> road(roadMutex);

    if (CSender* sender = CSender::existingInstance())
        sender->stopSending();
    CManagerDetect::getInstance()->stopListener();
    // Previews, once no observer can open one any more: the render tick
    // stops, and every stream closes (a blocked read is interrupted at once).
    CRenderThread::getInstance()->closeRender();
    if (!CFrame::getInstance()->closeAll(kPreviewCloseTimeoutMs))
        LOG_OUTPUT(3, "preview streams still closing at exit");
    CConfig* config = CConfig::getInstance();
    if (config->isLoaded())
        config->saveConfig();
    CSingleInstance::getInstance()->release();
    CAllocatorTrim::getInstance()->stop();
    removeQtMessageRouting();
    CLogger::getInstance()->drainAndStop();
}
