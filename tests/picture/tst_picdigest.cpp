/*
 * Checks the picture digest genMD5 against fixed values, and against GenMD5 to pin down where the
 * two agree and where they differ. The table in vectors_data supplies inputs around byte values of
 * 0x80 and above and around block limits, and vectors runs each through both input types. A last
 * test calls genMD5 from several threads at once, since a digest that kept shared state could pass
 * the single-threaded table and still fail there.
 */
#include "core/genmd5.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

class tst_PicDigest : public QObject
{
    Q_OBJECT
private slots:
    void vectors_data();
    void vectors();
    void sameOnManyThreads();
};

// Expected values come from an independent implementation of the manager's
// packing rule; "standard" marks inputs for which it equals plain MD5.
void tst_PicDigest::vectors_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<bool>("standard");
    QTest::newRow("empty") << QByteArray() << QByteArray("d41d8cd98f00b204e9800998ecf8427e") << true;
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72") << true;
    QTest::newRow("0x80") << QByteArray("\x80", 1) << QByteArray("75b55d99fb92365fa18537099ba64678") << false;
    QTest::newRow("0xFF") << QByteArray("\xff", 1) << QByteArray("7215484a42c9bd1321db26ce12faed82") << false;
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n", 8)
                                   << QByteArray("fa7e5a4c02ee79387d816f4b552e80b5") << false;
    // The high byte is last in its word: nothing above it to set.
    QTest::newRow("0xFF at the top of a word") << QByteArray(55, 'a') + QByteArray("\xff", 1)
                                               << QByteArray("6d0f1ae5d0d745bc75bb1f038e2d5230") << true;
    // Holds the values 0x80 to 0xBF once each, exactly one 64-byte MD5 block.
    QByteArray high;
    for (int i = 0; i < 64; ++i)
        high.append(char(0x80 + i % 128));
    QTest::newRow("one whole block of high bytes") << high << QByteArray("92a4f71c184530c3a289b7250e71296c") << false;
    // 60 bytes leave no room for the length: the padding spills into a block of its own.
    QTest::newRow("high bytes in a tail that needs a second block")
        << high.left(60) << QByteArray("ec2ce366593d507fbf302b80cc6b6f96") << false;
    QByteArray every;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            every.append(char(i));
    QTest::newRow("every byte value, several blocks") << every << QByteArray("9f8662d35092b40bc1a54820e4d456f0")
                                                      << false;
}

void tst_PicDigest::vectors()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, digest);
    QFETCH(bool, standard);
    // The QByteArray and std::string forms must give the same digest, including for input with
    // zero bytes.
    QCOMPARE(QByteArray::fromStdString(genMD5(input)), digest);
    QCOMPARE(QByteArray::fromStdString(genMD5(input.toStdString())), digest);
    // Works in both directions: rows marked false fail if the two digests happen to agree.
    QCOMPARE(GenMD5(input) == genMD5(input), standard);
}

void tst_PicDigest::sameOnManyThreads()
{
    QByteArray picture(300 * 1024, Qt::Uninitialized);
    // 131 is odd, so the pattern runs through all 256 byte values before it repeats, high ones
    // included.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 131 + 7) & 0xff);
    const std::string expected = genMD5(picture);
    // The workers just count mismatches; the comparison that can fail the test stays on the main
    // thread.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round) {
                if (genMD5(picture) != expected)
                    ++mismatches;
            }
        });
    }
    // The threads hold references to these locals, so they must end before the count is read and
    // the function returns.
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
}

QTEST_GUILESS_MAIN(tst_PicDigest)
#include "tst_picdigest.moc"
