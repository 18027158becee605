// STAND-IN until the signal and camera stores land: there are no stores
// yet, so there are no ids. The stores' look-ups replace this file.

#include "utils.h"

bool getIPCSignalIdList(std::vector<qint64>& vID, bool pushChilpSignal)
{
    Q_UNUSED(pushChilpSignal);
    vID.clear();
    return true;
}
