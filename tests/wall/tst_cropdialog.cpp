// The crop dialog and its crop area on a 1920 x 1080 source: minimums,
// names, the numbers while typing and when finished, a drag below the
// minimum, and the duplicate name. Offscreen, nothing is sent.
#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/mainwindow.h"
#include "dialog/signalList/csignalclipdlg.h"
#include "dialog/signalList/csignalcropwidget.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Every test opens a fresh dialog on a signal that initTestCase() put in the shared store, then
// types in its fields, drags in its crop area or presses OK. The outcome is read from three places
// that must agree: the field text, the tip and the record signalInfo() returns. The tests need
// these signals in the store before openNew() is called.
constexpr qint64 kSource = 701;
constexpr qint64 kSmall = 702;
constexpr qint64 kClip = 703;

sSignalInfo source(qint64 id, const std::string& name, int w, int h, qint64 sourceID = 0)
{
    sSignalInfo s;
    s.signalID = id;
    s.sourceID = sourceID;
    s.signalName = name;
    s.srcWidth = w;
    s.srcHeight = h;
    s.status = e_online;
    return s;
}

// The old text is selected first, so the first key replaces it. Keys arrive one by one, so the
// dialog reacts to every prefix: "1801" passes through 1, 18 and 180.
void type(CLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Emits the signal directly, so a test decides when typing ends without a Return key or a change
// of focus.
void finish(CLineEdit* edit)
{
    emit edit->editingFinished();
}

} // namespace

class tst_CropDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void newCropOfSource();
    void widthBelowMinimum();
    void plainTipOnSmallSource();
    void xKeptInsideAndEven();
    void yStaysOdd();
    void longXReplacedAtOnce();
    void dragReportsOneBelowMinimum();
    void duplicateNameRefused();

private:
    // The caller owns the dialog, so it is destroyed at the end of the test and no typed value
    // reaches the next one.
    std::unique_ptr<CSignalClipDlg> openNew(qint64 id)
    {
        auto dlg = std::make_unique<CSignalClipDlg>();
        dlg->InitData(false, id);
        dlg->show();
        return dlg;
    }
    std::unique_ptr<MainWindow> m_main;
};

void tst_CropDialog::initTestCase()
{
    // Switches QStandardPaths to its test locations, so it comes before the first use of the
    // configuration and the main window.
    QStandardPaths::setTestModeEnabled(true);
    CConfig::getInstance()->setScrnPreviewOpen(false);
    m_main = std::make_unique<MainWindow>();
    CSignalSource* store = CSignalSource::getInstance();
    store->addSignal(source(kSource, "operations desk", 1920, 1080));
    store->addSignal(source(kSmall, "small", 480, 360));
    store->addSignal(source(kClip, "cut-existing", 1920, 1080, kSource));
}

void tst_CropDialog::cleanupTestCase()
{
    m_main.reset();
}

// The name is "cut-" plus the source's name, cut at 16 characters: 4 + 12 leaves "operations d".
// The minimums are an eighth of the source, kept even: 1920 / 8 = 240, while 1080 / 8 = 135
// becomes 136.
void tst_CropDialog::newCropOfSource()
{
    auto dlg = openNew(kSource);
    QCOMPARE(dlg->nameEdit()->text(), QStringLiteral("cut-operations d"));
    QCOMPARE(dlg->nameEdit()->text().size(), 16);
    QCOMPARE(dlg->minClipW(), 240);
    QCOMPARE(dlg->minClipH(), 136);
    QCOMPARE(dlg->editX()->text(), QStringLiteral("0"));
    QCOMPARE(dlg->editY()->text(), QStringLiteral("0"));
    QCOMPARE(dlg->editW()->text(), QStringLiteral("1920"));
    QCOMPARE(dlg->editH()->text(), QStringLiteral("1080"));
    // Found by position among the child line edits, so adding or reordering fields in the dialog
    // can break this line.
    QCOMPARE(dlg->findChildren<QLineEdit*>().at(1)->text(), QStringLiteral("1920x1080"));
    QCOMPARE(dlg->signalInfo().sourceID, kSource);
    QCOMPARE(dlg->signalInfo().signalID, qint64(0));
}

void tst_CropDialog::widthBelowMinimum()
{
    auto dlg = openNew(kSource);
    type(dlg->editW(), QStringLiteral("100"));
    QCOMPARE(dlg->tipsText(), QStringLiteral("宽不小于输入源宽的1/8 (240)"));
    // While typing, the record takes the value even below the minimum; only finishing raises it to
    // 240.
    QCOMPARE(dlg->signalInfo().clipW, 100);
    finish(dlg->editW());
    QCOMPARE(dlg->editW()->text(), QStringLiteral("240"));
    QCOMPARE(dlg->signalInfo().clipW, 240);
    QCOMPARE(dlg->tipsText(), QStringLiteral("宽不小于输入源宽的1/8 (240)")); // stays at the minimum
}

// An eighth of 480 is 60, below the floor of 64, so the floor applies and the tip leaves out the
// 1/8 wording.
void tst_CropDialog::plainTipOnSmallSource()
{
    auto dlg = openNew(kSmall);
    QCOMPARE(dlg->minClipW(), 64);
    type(dlg->editW(), QStringLiteral("50"));
    QCOMPARE(dlg->tipsText(), QStringLiteral("宽不小于 64"));
}

// W 120 typed (not finished): X 1801 changes nothing while typing and
// becomes 1800 when finished; X 1799 applies at once and finishes at 1798.
void tst_CropDialog::xKeptInsideAndEven()
{
    auto dlg = openNew(kSource);
    type(dlg->editW(), QStringLiteral("120"));
    QCOMPARE(dlg->signalInfo().clipW, 120);
    type(dlg->editX(), QStringLiteral("1801"));
    QCOMPARE(dlg->signalInfo().clipX, 180); // the last prefix that fitted
    QCOMPARE(dlg->editX()->text(), QStringLiteral("1801"));
    finish(dlg->editX());
    QCOMPARE(dlg->editX()->text(), QStringLiteral("1800"));
    QCOMPARE(dlg->signalInfo().clipX, 1800);
    type(dlg->editX(), QStringLiteral("1799"));
    QCOMPARE(dlg->signalInfo().clipX, 1799);
    finish(dlg->editX());
    QCOMPARE(dlg->signalInfo().clipX, 1798);
}

// Height goes first: at the full 1080 there is no room to move Y, while 300 leaves 0 to 780.
// Unlike X, an odd Y is not rounded.
void tst_CropDialog::yStaysOdd()
{
    auto dlg = openNew(kSource);
    type(dlg->editH(), QStringLiteral("300"));
    finish(dlg->editH());
    type(dlg->editY(), QStringLiteral("101"));
    finish(dlg->editY());
    QCOMPARE(dlg->editY()->text(), QStringLiteral("101"));
    QCOMPARE(dlg->signalInfo().clipY, 101);
}

void tst_CropDialog::longXReplacedAtOnce()
{
    auto dlg = openNew(kSource);
    type(dlg->editW(), QStringLiteral("301"));
    finish(dlg->editW()); // made even: 300
    // There is no finish() after this: the overlong number must be replaced during typing by the
    // largest X that fits, 1920 - 300 = 1620. The shorter 1801 in xKeptInsideAndEven() stays in
    // its field until finished.
    type(dlg->editX(), QStringLiteral("12345678"));
    QCOMPARE(dlg->editX()->text(), QStringLiteral("1620"));
    QCOMPARE(dlg->signalInfo().clipX, 1620);
}

// Dragging the left edge past the minimum reports a width of 239 until the
// button is released; the release normalises it to 240.
void tst_CropDialog::dragReportsOneBelowMinimum()
{
    auto dlg = openNew(kSource);
    CSignalCropWidget* crop = dlg->cropWidget();
    QSignalSpy changed(crop, &CSignalCropWidget::cropSizeChanged);
    const QRectF r = crop->croppingRect();
    // Two pixels inside the left edge and at mid-height, to take hold of the edge and not a
    // corner.
    const QPoint leftEdge(int(r.left()) + 2, int(r.center().y()));
    QTest::mouseMove(crop, leftEdge);
    // Sent by hand so that the widget gets a move with no button held before the press.
    QMouseEvent hover(QEvent::MouseMove, leftEdge, crop->mapToGlobal(leftEdge), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(crop, &hover);
    QTest::mousePress(crop, Qt::LeftButton, Qt::NoModifier, leftEdge);
    const QPoint farRight(int(r.right()) - 10, leftEdge.y());
    // A move has no button that caused it, hence NoButton; the held left button goes in the next
    // argument and makes this a drag.
    QMouseEvent drag(QEvent::MouseMove, farRight, crop->mapToGlobal(farRight), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(crop, &drag);
    QVERIFY(!changed.isEmpty());
    const QRectF reported = changed.last().at(0).toRectF();
    QCOMPARE(int(reported.width()), 239);
    QCOMPARE(dlg->signalInfo().clipW, 239);
    QTest::mouseRelease(crop, Qt::LeftButton, Qt::NoModifier, farRight);
    QCOMPARE(dlg->signalInfo().clipW, 240);
    // Growing from 239 to 240 on release must not push the crop past the source's right side.
    QVERIFY(dlg->signalInfo().clipX + dlg->signalInfo().clipW <= 1920);

    // A left edge dragged past the right one leaves the rectangle.
    const QRectF before = crop->croppingRect();
    // The first drag moved the left edge, so the grab point is taken from the current rectangle.
    const QPoint edge(int(before.left()) + 2, int(before.center().y()));
    QMouseEvent hover2(QEvent::MouseMove, edge, crop->mapToGlobal(edge), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(crop, &hover2);
    QTest::mousePress(crop, Qt::LeftButton, Qt::NoModifier, edge);
    const QPoint past(int(before.right()) + 30, edge.y());
    QMouseEvent drag2(QEvent::MouseMove, past, crop->mapToGlobal(past), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(crop, &drag2);
    // Compared before the release, so it is the drag itself that must leave the rectangle alone.
    QCOMPARE(crop->croppingRect(), before);
    QTest::mouseRelease(crop, Qt::LeftButton, Qt::NoModifier, past);
}

// Another signal's name is refused with a tip before anything is sent; a
// crop keeping its own name passes the check.
void tst_CropDialog::duplicateNameRefused()
{
    // The second argument is the id of the signal being named, which is left out of the
    // comparison; a new crop passes 0.
    QVERIFY(CSignalSource::getInstance()->isDuplicateSignalName(QStringLiteral("small"), 0));
    QVERIFY(!CSignalSource::getInstance()->isDuplicateSignalName(QStringLiteral("cut-existing"), kClip));
    auto dlg = openNew(kSource);
    dlg->nameEdit()->setText(QStringLiteral("small"));
    QString shown;
    // Armed before onOK() because the text is checked right after that call returns: the timer has
    // to fire while the message box is open, collect its labels and close it.
    QTimer::singleShot(100, this, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<CMessageDialog*>(w); box && box->isVisible()) {
                for (QLabel* label : box->findChildren<QLabel*>())
                    shown += label->text();
                box->reject();
            }
        }
    });
    dlg->onOK();
    QVERIFY2(shown.contains(QStringLiteral("名称已重复，请重新输入")), qPrintable(shown));
    // The dialog stays open after the refusal, so another name can be entered.
    QVERIFY(dlg->isVisible());
}

QTEST_MAIN(tst_CropDialog)
#include "tst_cropdialog.moc"
