// Saves one file through the client's saver and leaves with 0 when it was
// saved, 1 when it was not: tst_filesaver runs it with a preloaded library
// that makes the disk fail. Arguments: target path, bytes, log folder (the
// log is log.txt there).

#include <QByteArray>
#include <QString>

#include "core/cfilesaver.h"
#include "logger/clogger.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        return 2;
    }
    setLogType(CLogger::SinkFile);
    setLogLevel(1);
    setLogPath(argv[3]);
    setLogName("/log.txt");
    startLogger();
    const bool saved = CFileSaver::save(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]));
    CLogger::getInstance()->drainAndStop();
    return saved ? 0 : 1;
}
