#include "cscrndatagetjob.h"

#include "core/cconfig.h"
#include "sender/csender.h"

bool CScrnDataGetJob::getScrnList(bool sync)
{
    return CSender::getInstance().getScrnList(CConfig::getInstance()->getUserID(), sync) == 0;
}

bool CScrnDataGetJob::getScrnBasicList(bool sync)
{
    return CSender::getInstance().getScrnBasicList(CConfig::getInstance()->getUserID(), sync) == 0;
}
