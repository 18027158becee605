// The widget gallery under a private X server: it starts, writes its
// screenshots, and the dialog frame renders as a dark rounded panel with its
// blue OK button on a clear ground (not a pixel comparison).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "buildfolder.h"
#include "statewait.h"

class tst_galleryshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogFrameRenders();
    void screenshotsNeedNoDisplay();

private:
    QProcess m_xvfb;
    QString m_display;
};

void tst_galleryshots::initTestCase()
{
    m_xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
    QVERIFY2(m_xvfb.waitForStarted(kStateWaitMs), "Xvfb is missing (package xvfb)");
    QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), kStateWaitMs);
    m_display = ":" + QString::fromLatin1(m_xvfb.readLine()).trimmed();
}

void tst_galleryshots::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished(5000);
}

void tst_galleryshots::dialogFrameRenders()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess gallery;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("XAUTHORITY");
    gallery.setProcessEnvironment(env);
    // Its messages (a sanitizer's report, for one) show in the test's output.
    gallery.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gallery.start(buildFolder() + "/examples/gallery/gallery", {"--screenshot", out.path()});
    // Many screenshots: minutes on a busy machine; only a hang reaches the ceiling.
    QVERIFY2(gallery.waitForFinished(30 * 60 * 1000), "the gallery did not finish");
    QCOMPARE(gallery.exitCode(), 0);

    const QStringList shots = QDir(out.path()).entryList({"*.png"});
    QVERIFY2(shots.size() >= 15, qPrintable(shots.join(' ')));

    // The typed frame: 01_dialog_frame_2.png (an inquiry dialog 480 px wide).
    const QImage frame(out.filePath("01_dialog_frame_2.png"));
    QVERIFY(!frame.isNull());
    QCOMPARE(frame.width(), 480);
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    // Rounded corners leave the ground clear.
    QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
    // The panel is the dark rgb(33, 35, 38).
    const QRgb panel = argb.pixel(300, 50); // title bar, between title and close button
    QCOMPARE(qAlpha(panel), 255);
    QVERIFY(qAbs(qRed(panel) - 33) <= 2 && qAbs(qGreen(panel) - 35) <= 2 && qAbs(qBlue(panel) - 38) <= 2);
    // The OK button is blue somewhere in the bottom right quarter.
    bool blue = false;
    for (int y = argb.height() / 2; y < argb.height() && !blue; ++y) {
        for (int x = argb.width() / 2; x < argb.width() && !blue; ++x) {
            const QRgb p = argb.pixel(x, y);
            blue = qRed(p) < 30 && qAbs(qGreen(p) - 119) < 12 && qAbs(qBlue(p) - 229) < 12;
        }
    }
    QVERIFY(blue);
}

// Without a display (and no platform asked for) --screenshot draws offscreen
// instead of aborting.
void tst_galleryshots::screenshotsNeedNoDisplay()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess gallery;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        env.remove(QString::fromLatin1(name));
    gallery.setProcessEnvironment(env);
    gallery.setProcessChannelMode(QProcess::ForwardedChannels);
    gallery.start(buildFolder() + "/examples/gallery/gallery", {"--screenshot", out.path()});
    // The same screenshots as above: only a hang reaches the ceiling.
    QVERIFY2(gallery.waitForFinished(30 * 60 * 1000), "the gallery did not finish");
    QCOMPARE(gallery.exitStatus(), QProcess::NormalExit);
    QCOMPARE(gallery.exitCode(), 0);
    const QStringList shots = QDir(out.path()).entryList({"*.png"});
    QVERIFY2(shots.size() >= 15, qPrintable(shots.join(' ')));
    QVERIFY(!QImage(out.filePath("01_dialog_frame_2.png")).isNull());
}

QTEST_GUILESS_MAIN(tst_galleryshots)
#include "tst_galleryshots.moc"
