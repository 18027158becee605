#pragma once
// Test helper: one part of a long test executable. With KORVANE_TEST_SHARD
// set to "i/n" and no test function named on the command line, the
// arguments name every n-th test function of the object, starting with the
// i-th, in the order declared; CTest runs the n parts side by side (see
// korvane_shard_test in tests/CMakeLists.txt). Otherwise the arguments are
// the command line's.

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <QStringList>

#include <cstdio>

inline QStringList testShardArguments(const QObject& test, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QByteArray shard = qgetenv("KORVANE_TEST_SHARD");
    if (shard.isEmpty())
        return arguments;
    for (int i = 1; i < argc; ++i) {
        // A function named, or an option with a value: run as asked.
        if (!arguments[i].startsWith(QLatin1Char('-')))
            return arguments;
    }
    const QList<QByteArray> parts = shard.split('/');
    bool partOk = false;
    bool countOk = false;
    const int part = parts.value(0).toInt(&partOk);
    const int count = parts.value(1).toInt(&countOk);
    if (parts.size() != 2 || !partOk || !countOk || count < 1 || part < 1 || part > count) {
        std::fprintf(stderr, "KORVANE_TEST_SHARD must be i/n with 1 <= i <= n, not %s\n", shard.constData());
        return arguments;
    }
    const QMetaObject* meta = test.metaObject();
    int index = 0;
    for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        // QtTest's test functions: private slots without parameters, other
        // than its fixed ones and the data functions.
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0)
            continue;
        const QByteArray name = method.name();
        if (name == "initTestCase" || name == "cleanupTestCase" || name == "init" || name == "cleanup"
            || name.endsWith("_data"))
            continue;
        if (index++ % count == part - 1)
            arguments << QString::fromLatin1(name);
    }
    return arguments;
}
