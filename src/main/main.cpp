#include "sender/csender.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    // Created here, on the GUI thread, so the link-lost event is handled there.
    CSender::getInstance();
    return 0;
}
