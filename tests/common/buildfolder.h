#pragma once
// The build folder a test runs from (the program and the gallery are built
// there). It is read at run time rather than compiled in, so that a test's
// object is the same in every build folder and a second build (the CI's
// build/ after build-strict/) takes it from the compile cache. CTest hands it
// in KORVANE_BINARY_DIR; a test started by hand finds it above its own folder
// (the tests are built in <build>/tests).
#include <QCoreApplication>
#include <QDir>
#include <QString>

inline QString buildFolder()
{
    const QString given = qEnvironmentVariable("KORVANE_BINARY_DIR");
    if (!given.isEmpty())
        return given;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}
