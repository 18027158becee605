#pragma once

#include <QtGlobal>

// Data object of the signal OSD dialog; it keeps nothing yet.
class CSignalOSDSetDlgData
{
public:
    explicit CSignalOSDSetDlgData(qint64 signalID) { Q_UNUSED(signalID); }
};
