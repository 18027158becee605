// Screen-group settings: the output timing check and the small wall dialogs
// (wall type, blank-out value).
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "dialog/systemsetting/scrnmanage/cscrntypedlg.h"
#include "dialog/systemsetting/scrnmanage/setblankoutparamdlg.h"
#include "dialog/systemsetting/scrnmanage/vosynccal.h"

class TestWallSettings : public QObject
{
    Q_OBJECT
private slots:
    void timingCheck_data();
    void timingCheck();
    void typeDialog();
    void blankoutFinish_data();
    void blankoutFinish();
    void blankoutOkBoundsUnfinishedValue();
    void blankoutRefusesLetters();
};

// The expected clock is (height + blanking lines) x (width + 160) x frame rate / 1000, with the
// fraction dropped. For 480x270 at 60 that is 284 x 640 x 60 / 1000 = 10905.6, so 10905.
void TestWallSettings::timingCheck_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("frameRate");
    QTest::addColumn<qint64>("clockKHz");
    QTest::addColumn<bool>("tooSlow");
    // 16:9, sync 5, 14 blanking lines.
    QTest::newRow("480x270@60") << 480 << 270 << 60.f << qint64(10905) << true;
    QTest::newRow("640x480@60 4:3") << 640 << 480 << 60.f << qint64(23712) << true;
    QTest::newRow("800x600@30") << 800 << 600 << 30.f << qint64(17654) << true;
    // This row and the next lie on either side of the 25000 kHz bound: 649 x 1284 x 30 / 1000 =
    // 24999.48 is too slow, while 647 x 1288 x 30 / 1000 = 25000.08 passes.
    QTest::newRow("1124x630@30 at the limit") << 1124 << 630 << 30.f << qint64(24999) << true;
    QTest::newRow("1128x628@30 above the limit") << 1128 << 628 << 30.f << qint64(25000) << false;
    QTest::newRow("1280x720@24") << 1280 << 720 << 24.f << qint64(25367) << false;
    // No ratio matches the rounded width 1368: sync 10, 19 blanking lines.
    QTest::newRow("1366x768@24") << 1366 << 768 << 24.f << qint64((768 + 19) * (1366 + 160) * 24 / 1000) << false;
    // 31 blanking lines.
    QTest::newRow("1920x1080@60") << 1920 << 1080 << 60.f << qint64((1080 + 31) * (1920 + 160) * 60 / 1000) << false;
    // A zero frame rate gives a zero clock and counts as too slow.
    QTest::newRow("frame rate 0") << 1920 << 1080 << 0.f << qint64(0) << true;
}

void TestWallSettings::timingCheck()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, frameRate);
    QFETCH(qint64, clockKHz);
    QFETCH(bool, tooSlow);
    QCOMPARE(qint64(VoTimingClockKHz(width, height, frameRate)), clockKHz);
    QCOMPARE(GetVoTimingIsOver(width, height, frameRate), tooSlow);
}

void TestWallSettings::typeDialog()
{
    CScrnTypeDlg dialog;
    auto buttons = dialog.findChildren<QPushButton*>(QStringLiteral("borderCheckBtn"));
    QCOMPARE(buttons.size(), 2);
    // Both buttons have the same object name, so they are told apart by their text and not by the
    // order in which they are found.
    QPushButton* led = buttons.at(0)->text() == QLatin1String("LED") ? buttons.at(0) : buttons.at(1);
    QPushButton* lcd = led == buttons.at(0) ? buttons.at(1) : buttons.at(0);
    QCOMPARE(led->size(), QSize(200, 106));
    // Confirmed without a click: LED.
    QCOMPARE(dialog.getSelectType(), 0);
    QTest::mouseClick(lcd, Qt::LeftButton);
    QCOMPARE(dialog.getSelectType(), 1);
    QVERIFY(!led->isChecked());
    // A click on the checked button keeps it checked.
    QTest::mouseClick(lcd, Qt::LeftButton);
    QVERIFY(lcd->isChecked());
    QCOMPARE(dialog.getSelectType(), 1);
    QTest::mouseClick(led, Qt::LeftButton);
    QCOMPARE(dialog.getSelectType(), 0);
    QVERIFY(!lcd->isChecked());
}

// A finished value is held between 460 and 1800 and rounded down to a multiple of 4; both bounds
// are multiples of 4 themselves.
void TestWallSettings::blankoutFinish_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above") << "2000" << "1800";
    QTest::newRow("not a multiple of 4") << "1001" << "1000";
    QTest::newRow("below") << "459" << "460";
    QTest::newRow("empty") << "" << "460";
    QTest::newRow("valid kept") << "1200" << "1200";
    // The number does not fit an int, yet it has to end at the upper bound like any other value
    // that is too large.
    QTest::newRow("too long for an int") << "99999999999" << "1800";
}

void TestWallSettings::blankoutFinish()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    SetBlankoutParamDlg dialog;
    auto* edit = dialog.findChild<QLineEdit*>();
    QVERIFY(edit);
    QCOMPARE(edit->size(), QSize(360, 32));
    dialog.show();
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    // Return finishes the edit, and only then is the typed text replaced by the bounded value.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(dialog.GetParamValue(), shown.toInt());
}

void TestWallSettings::blankoutOkBoundsUnfinishedValue()
{
    // Here the value is never finished in the field, so OK has to apply the same bounds: 1001
    // becomes 1000 and an empty field 460.
    for (const auto& typedAndValue : {qMakePair(QStringLiteral("1001"), 1000), qMakePair(QString(), 460)}) {
        SetBlankoutParamDlg dialog;
        auto* edit = dialog.findChild<QLineEdit*>();
        edit->setText(typedAndValue.first); // typed, never finished
        QPushButton* ok = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("确定")) {
                ok = b;
            }
        }
        QVERIFY(ok);
        // Queued before exec(), which blocks; the click is then delivered from the dialog's own
        // event loop.
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(dialog.GetParamValue(), typedAndValue.second);
    }
}

void TestWallSettings::blankoutRefusesLetters()
{
    SetBlankoutParamDlg dialog;
    auto* edit = dialog.findChild<QLineEdit*>();
    // Refused keys are dropped one by one and the digits around them stay. 98 is below the minimum
    // but is left alone, because the edit is not finished.
    QTest::keyClicks(edit, QStringLiteral("9a8-b"));
    QCOMPARE(edit->text(), QStringLiteral("98"));
}

QTEST_MAIN(TestWallSettings)
#include "tst_wallsettings.moc"
