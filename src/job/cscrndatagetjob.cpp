/*
 * Both reads take the user id from the configuration at call time and return the sender's outcome
 * unchanged.
 */
#include "cscrndatagetjob.h"

#include "core/cconfig.h"
#include "sender/csender.h"

COutcome CScrnDataGetJob::getScrnList(bool sync)
{
    return CSender::getInstance().getScrnList(CConfig::getInstance()->getUserID(), sync);
}

COutcome CScrnDataGetJob::getScrnBasicList(bool sync)
{
    return CSender::getInstance().getScrnBasicList(CConfig::getInstance()->getUserID(), sync);
}
