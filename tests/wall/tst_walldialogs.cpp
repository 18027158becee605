// The small dialogs of the wall: preset names, guide templates, the window
// rectangle and its proportions, the check areas of the loop preset lists,
// the screen picker's filter and size, and the volume control's bubble.
// Offscreen; nothing here reaches a manager.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/csplitlinelayoutpaint.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "dialog/scrn/scrndialog/csavescenedlg.h"
#include "dialog/scrn/scrndialog/csplitlinelayoutdlg.h"
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"
#include "dialog/scrn/scrndialog/loopscenedelegate.h"
#include "dialog/scrn/scrndialog/loopscenelistview.h"
#include "dialog/scrn/scrndialog/scrnbtnlistview.h"
#include "dialog/scrn/scrndialog/wndvolumeslider.h"
#include "sender/csender.h"
#include "modalanswer.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/bubblelabel.h"
#include "ui/chasdeleteitemwidget.h"
#include "ui/clineedit.h"
#include "ui/cresearchedit.h"
#include "ui/ctoolbutton.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 kScrn = 11;
constexpr qint64 kWnd = 21;
constexpr qint64 kZeroWnd = 22;

// Replaces the text through real key events, so the edit reacts as it does to a user. An empty
// text sends no key at all and leaves the old text selected, which is why callers that want an
// empty field send a Backspace afterwards.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Both ends are included. The number is padded to at least three digits and not cut: 7 gives 007,
// 999 stays 999.
QStringList numbered(const QString& base, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << base + QString::number(n).rightJustified(3, QLatin1Char('0'));
    return names;
}

} // namespace

// The window property tests share m_data, one wall of 3840 x 2160 with a sized window and an empty
// one, so a test that changes the ratio flag of the sized window has to put it back. The guide and
// loop tests build their own models and do not depend on the order of the slots.
class tst_WallDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void saveSceneDefaultName_data();
    void saveSceneDefaultName();
    void saveSceneOk();
    void saveSceneEnterIsOk_data();
    void saveSceneEnterIsOk();

    void guideTemplates_data();
    void guideTemplates();
    void guideCustomEditsClampOnFinish();

    void windowRangesFollowTheWall();
    void windowWidthKeepsRatio();
    void windowOpenedWithoutSizeKeepsNoRatio();
    void keepRatioWithoutLinkIsUndone();

    void checkArea_data();
    void checkArea();
    void checkAreaAfterRightPress();

    void loopRename_data();
    void loopRename();
    void loopNameAndDelete();
    void loopSelectAllStopsAt3000();

    void pickerFilter_data();
    void pickerFilter();
    void pickerPicksTheClickedGroup();

    void volumeBubble_data();
    void volumeBubble();
    void volumeNeedsFullRight();

private:
    std::unique_ptr<MainWindow> m_main;
    CScrnWidgetData m_data;
};

void tst_WallDialogs::initTestCase()
{
    // Test mode comes before the first use of the configuration, so that standard paths already
    // point to the test locations when it is read.
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy can record an argument only if its type is known by name. checkArea reads an
    // int64_t from its spy, and on some platforms that is a different type from qint64.
    qRegisterMetaType<int64_t>("int64_t");
    CConfig::getInstance()->setScrnPreviewOpen(false);
    CSender::getInstance().setLinkTimings(fastLinkTimings());
    m_main = std::make_unique<MainWindow>();
    sScrnBasicInfo scrn;
    scrn.scrnID = kScrn;
    scrn.name = QStringLiteral("wall");
    scrn.width = 3840;
    scrn.height = 2160;
    m_data.addScrn(scrn);
    m_data.setCurScrnID(kScrn);
    m_data.addScrnWnd(kScrn, sScrnWnd(kWnd, 0, QRect(100, 100, 1920, 1080), QRect(100, 100, 1920, 1080), 1, 1));
    // A window without any size, for the case where no proportion can be worked out.
    m_data.addScrnWnd(kScrn, sScrnWnd(kZeroWnd, 0, QRect(0, 0, 0, 0), QRect(0, 0, 0, 0), 2, 2));
}

void tst_WallDialogs::cleanupTestCase()
{
    m_main.reset();
    takeShutdownRoad();
}

// ---------------------------------------------------------------- save preset

void tst_WallDialogs::saveSceneDefaultName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    // The lowest free number is proposed, so the hole at 002 wins over 004. With 1 to 999 taken
    // the number simply grows to four digits.
    QTest::newRow("gap") << QStringList{"场景001", "场景003"} << "场景002";
    QTest::newRow("999 taken") << numbered(QStringLiteral("场景"), 1, 999) << "场景1000";
    QTest::newRow("empty list") << QStringList{} << "场景001";
}

void tst_WallDialogs::saveSceneDefaultName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    CSaveSceneDlg dlg;
    dlg.setNameList(names);
    dlg.setDefaultName(QStringLiteral("场景"));
    QCOMPARE(dlg.nameEdit()->text(), expected);
    // The prefix is two characters long, so mid(2) leaves the digits: for 场景002 the selection must
    // be 002, ready to be typed over.
    QCOMPARE(dlg.nameEdit()->selectedText(), expected.mid(2));
}

void tst_WallDialogs::saveSceneOk()
{
    CSaveSceneDlg dlg;
    dlg.setNameList({QStringLiteral("Preset001")});
    dlg.setDefaultName(QStringLiteral("Preset"));
    // The last button is just a starting value that keeps the pointer valid; the loop then settles
    // on the button by its text.
    auto* ok = dlg.findChildren<QPushButton*>().last();
    for (QPushButton* button : dlg.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("确定"))
            ok = button;
    }

    // An existing name is refused with a tip and stays in the edit.
    typeInto(dlg.nameEdit(), QStringLiteral("Preset001"));
    auto tip = captureNextMessage();
    // onOK is started from the event loop, so the check below is already polling when the message
    // opens. A direct call could hold the test inside the message box.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.onOK(); });
    QTRY_VERIFY_WITH_TIMEOUT(tip->contains(QStringLiteral("名称已重复，请重新输入")), kStateWaitMs);
    // 0 is the result a dialog starts with, so it shows that the dialog was not accepted.
    QCOMPARE(dlg.result(), 0);
    QCOMPARE(dlg.nameEdit()->text(), QStringLiteral("Preset001"));

    // Clearing disables OK, one character enables it again.
    typeInto(dlg.nameEdit(), QString());
    QTest::keyClick(dlg.nameEdit(), Qt::Key_Backspace);
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(dlg.nameEdit(), QStringLiteral("p"));
    QVERIFY(ok->isEnabled());

    // Exact comparison: other letter case and a trailing blank pass.
    for (const QString& name : {QStringLiteral("preset001"), QStringLiteral("Preset001 ")}) {
        typeInto(dlg.nameEdit(), name);
        // The result is reset for each name; otherwise the second pass could succeed on the
        // acceptance left by the first.
        dlg.setResult(0);
        dlg.onOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QString name;
    // Both flags start as true, so the false checked below must have been written by the call. The
    // name comes back with its trailing blank, untrimmed.
    bool osd = true, pic = true;
    dlg.GetSceneParamData(name, osd, pic);
    QCOMPARE(name, QStringLiteral("Preset001 "));
    QVERIFY(!osd && !pic);
    // Two calls in a row must give different ids, so a caller that needs the same id twice has to
    // keep the first one.
    QVERIFY(dlg.GetSceneID() != dlg.GetSceneID());

    // A current name in the list is accepted unchanged.
    CSaveSceneDlg rename;
    rename.setNameList({QStringLiteral("Preset001")});
    rename.setCurSceneName(QStringLiteral("Preset001"));
    rename.onOK();
    QCOMPARE(rename.result(), int(QDialog::Accepted));
}

// Enter in the name field does what OK does, name by name: the same
// acceptance, the same name read, the same message, or nothing at all.
void tst_WallDialogs::saveSceneEnterIsOk_data()
{
    // With type false the name the dialog proposes is left alone and the name column is unused. An
    // empty message means that no message box may open at all.
    QTest::addColumn<bool>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("proposed") << false << QString() << true << QString();
    QTest::newRow("typed") << true << QStringLiteral("Morning") << true << QString();
    QTest::newRow("existing") << true << QStringLiteral("Preset001") << false
                              << QStringLiteral("名称已重复，请重新输入");
    QTest::newRow("empty") << true << QString() << false << QString();
}

// Runs the same input twice in fresh dialogs, once with a click on OK and once with Enter. The
// click is checked against the expected values of the row, and Enter is then compared with the
// click.
void tst_WallDialogs::saveSceneEnterIsOk()
{
    QFETCH(bool, type);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    // Every message box that opens is closed, and its texts kept.
    QStringList messages;
    // A message box opened by the click or the key may hold the test until it closes, so a timer
    // has to close it from within the box's own event loop. Empty labels are skipped, which the
    // check on the message further down relies on.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&messages] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMessageDialog*>(widget);
            if (!box || !box->isVisible())
                continue;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    messages << label->text();
            box->reject();
        }
    });
    closer.start(10);

    struct sResult
    {
        int result = -1;
        QString name;
        QStringList messages;
    };
    // The dialog is shown and not executed, so control returns here to drive it. The two runs
    // differ in nothing but the trigger.
    const auto run = [&](bool enter) {
        CSaveSceneDlg dlg;
        dlg.setNameList({QStringLiteral("Preset001")});
        dlg.setDefaultName(QStringLiteral("Preset"));
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.show();
        if (type) {
            typeInto(dlg.nameEdit(), name);
            if (name.isEmpty())
                QTest::keyClick(dlg.nameEdit(), Qt::Key_Backspace);
        }
        // Texts gathered before the trigger do not belong to it.
        messages.clear();
        if (enter) {
            QTest::keyClick(dlg.nameEdit(), Qt::Key_Return);
        } else {
            // With an empty name the button is disabled and the click has no effect. The result
            // then stays 0, which equals Rejected, so Rejected in this test covers a dialog that
            // is still open as well.
            for (QPushButton* button : dlg.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("确定"))
                    QTest::mouseClick(button, Qt::LeftButton);
        }
        sResult result;
        result.result = dlg.result();
        bool osd = false;
        bool pic = false;
        dlg.GetSceneParamData(result.name, osd, pic);
        result.messages = messages;
        // A text that was picked up more than once counts once, so the timing of the closer cannot
        // make the two runs differ.
        result.messages.removeDuplicates();
        return result;
    };
    const sResult ok = run(false);
    const sResult enter = run(true);
    QCOMPARE(ok.result, int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // For a row without a message both sides are false, since empty texts were not collected. For
    // the existing name the tip must be in the list.
    QCOMPARE(ok.messages.contains(message), !message.isEmpty());
    if (message.isEmpty())
        QVERIFY2(ok.messages.isEmpty(), qPrintable(ok.messages.join(QLatin1Char('|'))));
    QCOMPARE(enter.result, ok.result);
    QCOMPARE(enter.name, ok.name);
    QCOMPARE(enter.messages, ok.messages);
}

// ---------------------------------------------------------------- guides

void tst_WallDialogs::guideTemplates_data()
{
    QTest::addColumn<int>("tile"); // -1: no click, -2: a click between tiles
    QTest::addColumn<QSize>("result");
    QTest::addColumn<std::vector<int>>("vertical");
    QTest::addColumn<std::vector<int>>("horizontal");
    QTest::newRow("none") << -1 << QSize(0, 0) << std::vector<int>{} << std::vector<int>{};
    QTest::newRow("gap") << -2 << QSize(0, 0) << std::vector<int>{} << std::vector<int>{};
    // The result holds rows in its width and columns in its height. One row and two columns give a
    // single vertical line at 1920 / 2 = 960 and no horizontal one; n parts need n - 1 lines.
    QTest::newRow("1X2") << 2 << QSize(1, 2) << std::vector<int>{960} << std::vector<int>{};
    QTest::newRow("3X3") << 3 << QSize(3, 3) << std::vector<int>{640, 1280} << std::vector<int>{360, 720};
    // Five columns are 1920 / 5 = 384 wide, which gives four vertical lines, and three rows are
    // 1080 / 3 = 360 high, which gives two horizontal ones.
    QTest::newRow("custom 3x5") << 5 << QSize(3, 5) << std::vector<int>{384, 768, 1152, 1536}
                                << std::vector<int>{360, 720};
}

// Follows a choice from the click on a tile through the dialog's result to the line positions in
// the model. With no tile hit the dialog is still accepted, and its 0 x 0 layout yields no lines.
void tst_WallDialogs::guideTemplates()
{
    QFETCH(int, tile);
    QFETCH(QSize, result);
    QFETCH(std::vector<int>, vertical);
    QFETCH(std::vector<int>, horizontal);
    CSplitlineLayoutDlg dlg;
    dlg.show();
    CSplitlineLayoutPaint* picker = dlg.picker();
    if (tile == -2)
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(200, 50)); // between 1X1 and 2X2
    else if (tile >= 0)
        QTest::mouseClick(picker, Qt::LeftButton, {}, picker->tileRect(tile).center());
    // The row and column fields can be typed into once the custom tile is chosen, so the click
    // above has to come first.
    if (tile == 5) {
        QVERIFY(picker->customPanel()->isEnabled());
        typeInto(picker->rowEdit(), QStringLiteral("3"));
        typeInto(picker->columnEdit(), QStringLiteral("5"));
    }
    dlg.onOK();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.getSelectType(), result);

    // The tool bar hands the model QSize(columns, rows); on 1920 x 1080:
    CScrnWidgetData model;
    sScrnBasicInfo scrn;
    scrn.scrnID = 1;
    model.addScrn(scrn);
    model.setScrnSpliteline(1, sScrnSpliteline());
    // Rows and columns change places here: the 3 x 5 result goes in as QSize(5, 3).
    model.setScrnSpliteline(1, QSize(result.height(), result.width()));
    std::vector<int> vert, hori;
    model.getSplitLinePos(1, vert, hori);
    QCOMPARE(vert, vertical);
    QCOMPARE(hori, horizontal);
}

// The limit on a custom value is applied when editing finishes, not while typing: 12 stays visible
// and then becomes 10, and an emptied field also comes back as 10. The signal is emitted by hand,
// so the test needs no change of focus.
void tst_WallDialogs::guideCustomEditsClampOnFinish()
{
    CSplitlineLayoutDlg dlg;
    dlg.show();
    CSplitlineLayoutPaint* picker = dlg.picker();
    QVERIFY(!picker->customPanel()->isEnabled());
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->tileRect(5).center());
    typeInto(picker->rowEdit(), QStringLiteral("12"));
    QCOMPARE(picker->rowEdit()->text(), QStringLiteral("12"));
    emit picker->rowEdit()->editingFinished();
    QCOMPARE(picker->rowEdit()->text(), QStringLiteral("10"));
    typeInto(picker->columnEdit(), QString());
    QTest::keyClick(picker->columnEdit(), Qt::Key_Backspace);
    emit picker->columnEdit()->editingFinished();
    QCOMPARE(picker->columnEdit()->text(), QStringLiteral("10"));

    // Another tile disables the editor, which keeps its values.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->tileRect(3).center());
    QVERIFY(!picker->customPanel()->isEnabled());
    QCOMPARE(picker->getLayout(), QSize(3, 3));
    // The corner pixel belongs to the tile too; the earlier clicks went to the centre.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->tileRect(5).topLeft());
    QVERIFY(picker->customPanel()->isEnabled());
    QCOMPARE(picker->getLayout(), QSize(10, 10));
}

// ---------------------------------------------------------------- window property

void tst_WallDialogs::windowRangesFollowTheWall()
{
    // The window starts at 100, 100 on a wall 3840 wide, so its width may grow to 3840 - 100 =
    // 3740 before it would pass the right edge.
    CWndPropertyDlg dlg(&m_data, kWnd);
    dlg.InitWndData();
    dlg.show();
    QCOMPARE(dlg.widthEdit()->text(), QStringLiteral("1920"));
    QCOMPARE(dlg.xEdit()->text(), QStringLiteral("100"));

    // Width 3800 is past the range (192 ... 3740): clamped when finished.
    typeInto(dlg.widthEdit(), QStringLiteral("3800"));
    emit dlg.widthEdit()->editingFinished();
    QCOMPARE(dlg.getWndRect(), QRectF(100, 100, 3740, 1080));
    typeInto(dlg.widthEdit(), QStringLiteral("1920"));
    // A value within the range takes effect while typing, without waiting for the end of the edit.
    QCOMPARE(dlg.getWndRect(), QRectF(100, 100, 1920, 1080));

    // X 3000 would leave the wall: the window stops at 3840 - 1920.
    typeInto(dlg.xEdit(), QStringLiteral("3000"));
    // The field itself is rewritten during typing, so text and rectangle agree at once: 3840 -
    // 1920 leaves 1920 as the furthest X.
    QCOMPARE(dlg.xEdit()->text(), QStringLiteral("1920"));
    QCOMPARE(dlg.getWndRect(), QRectF(1920, 100, 1920, 1080));

    // Below the least width nothing happens until editing finishes.
    typeInto(dlg.widthEdit(), QStringLiteral("100"));
    QCOMPARE(dlg.getWndRect().width(), 1920.0);
    emit dlg.widthEdit()->editingFinished();
    QCOMPARE(dlg.widthEdit()->text(), QStringLiteral("192"));
    QCOMPARE(dlg.getWndRect().width(), 192.0);

    // An emptied height returns to the height at opening.
    typeInto(dlg.heightEdit(), QString());
    QTest::keyClick(dlg.heightEdit(), Qt::Key_Backspace);
    emit dlg.heightEdit()->editingFinished();
    QCOMPARE(dlg.heightEdit()->text(), QStringLiteral("1080"));
    QCOMPARE(dlg.getWndRect().height(), 1080.0);
}

// With the ratio kept, the height follows the width by the proportion the window had at opening,
// 1920 : 1080. A width of 1000 gives 562.5, rounded to 563.
void tst_WallDialogs::windowWidthKeepsRatio()
{
    m_data.SetWndIsKeepWHRatio(kScrn, kWnd, true);
    CWndPropertyDlg dlg(&m_data, kWnd);
    dlg.InitWndData();
    dlg.show();
    QVERIFY(dlg.isKeepRatio());
    QCOMPARE(dlg.keepRatioButton()->GetIconPath(), QStringLiteral(":/res/res/image/scrntool/keep_ratio.svg"));
    typeInto(dlg.widthEdit(), QStringLiteral("1000"));
    QCOMPARE(dlg.getWndRect().size(), QSizeF(1920, 1080)); // follows only when finished
    emit dlg.widthEdit()->editingFinished();
    QCOMPARE(dlg.getWndRect().size(), QSizeF(1000, 563));
    QCOMPARE(dlg.heightEdit()->text(), QStringLiteral("563"));

    // A height past the wall's bottom is cut, and the width follows it.
    typeInto(dlg.widthEdit(), QStringLiteral("3740"));
    emit dlg.widthEdit()->editingFinished();
    // 3740 would need a height of about 2104, but from Y 100 the wall leaves 2160 - 100 = 2060.
    // The width is then worked back from that height as 3662. It uses the opening proportion, not
    // the rounded 1000 x 563 in between, which would give 3659.
    QCOMPARE(dlg.getWndRect().height(), 2060.0);
    QCOMPARE(dlg.getWndRect().width(), double(qRound(1920.0 / 1080.0 * 2060)));
    // The model is shared, and keepRatioWithoutLinkIsUndone expects this window to start without
    // the flag.
    m_data.SetWndIsKeepWHRatio(kScrn, kWnd, false);
}

// The flag is set, but a window of 0 x 0 has no proportion to keep. Width and height therefore
// stay independent, also after both have been given a value.
void tst_WallDialogs::windowOpenedWithoutSizeKeepsNoRatio()
{
    m_data.SetWndIsKeepWHRatio(kScrn, kZeroWnd, true);
    CWndPropertyDlg dlg(&m_data, kZeroWnd);
    dlg.InitWndData();
    dlg.show();
    typeInto(dlg.widthEdit(), QStringLiteral("800"));
    emit dlg.widthEdit()->editingFinished();
    QCOMPARE(dlg.getWndRect().width(), 800.0);
    QCOMPARE(dlg.getWndRect().height(), 0.0); // no 0/0 proportion: the height is left alone
    typeInto(dlg.heightEdit(), QStringLiteral("600"));
    emit dlg.heightEdit()->editingFinished();
    QCOMPARE(dlg.getWndRect().size(), QSizeF(800, 600));
}

// No link is open, so the setting cannot be carried out. The failure must take back the button's
// icon, the dialog's state and the flag in the model together, or they would disagree about the
// window.
void tst_WallDialogs::keepRatioWithoutLinkIsUndone()
{
    CWndPropertyDlg dlg(&m_data, kWnd);
    dlg.InitWndData();
    dlg.show();
    auto warning = captureNextMessage();
    QTest::mouseClick(dlg.keepRatioButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(warning->contains(QStringLiteral("保持宽高比设置失败")), kStateWaitMs);
    QVERIFY(!dlg.isKeepRatio());
    QVERIFY(!m_data.GetWndIsKeepWHRatio(kScrn, kWnd));
    QCOMPARE(dlg.keepRatioButton()->GetIconPath(), QStringLiteral(":/res/res/image/scrntool/nokeep_ratio.svg"));
}

// ---------------------------------------------------------------- loop preset list

void tst_WallDialogs::checkArea_data()
{
    QTest::addColumn<QPoint>("inRow");
    QTest::addColumn<bool>("reported");
    // The area that reacts is 24 x 24 from 4, 4 in the row, so it ends at 28. The points 6, 16 and
    // 16, 27 lie inside it, while X 30 is past its right edge.
    QTest::newRow("left of the box") << QPoint(6, 16) << true;
    QTest::newRow("below the box") << QPoint(16, 27) << true;
    QTest::newRow("on the name") << QPoint(30, 16) << false;
}

void tst_WallDialogs::checkArea()
{
    QFETCH(QPoint, inRow);
    QFETCH(bool, reported);
    QStandardItemModel model;
    // The id is read from UserRole + 1 and the check state from UserRole + 2. The second row is
    // clicked, so an answer of 42 also shows that the row was found and not just the first one
    // taken.
    for (qint64 id : {41, 42}) {
        auto* item = new QStandardItem(QStringLiteral("preset %1").arg(id));
        item->setData(QVariant::fromValue<qint64>(id), Qt::UserRole + 1);
        item->setData(false, Qt::UserRole + 2);
        model.appendRow(item);
    }
    LoopSceneListView view;
    view.SetRowHeight(32);
    view.setModel(&model);
    view.resize(272, 200);
    view.show();
    // The row's rectangle is used for the click, so the view has to be on screen and laid out
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.GetClickedRect(), QRectF(4, 4, 24, 24));
    QCOMPARE(view.sizeHintForRow(0), 32);
    QSignalSpy spy(&view, &LoopSceneListView::SigItemClicked);
    const QRect row = view.visualRect(model.index(1, 0));
    // The pointer is elsewhere by the time the click is handled.
    QCursor::setPos(view.viewport()->mapToGlobal(QPoint(200, 150)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row.topLeft() + inRow);
    QCOMPARE(spy.count(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(spy.at(0).at(0).value<int64_t>(), int64_t(42));
}

// A right click on the box reports nothing and must not leave a state behind that swallows the
// left click after it.
void tst_WallDialogs::checkAreaAfterRightPress()
{
    QStandardItemModel model;
    auto* item = new QStandardItem(QStringLiteral("p"));
    item->setData(QVariant::fromValue<qint64>(7), Qt::UserRole + 1);
    model.appendRow(item);
    LoopSceneListView view;
    view.setModel(&model);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &LoopSceneListView::SigItemClicked);
    const QPoint box = view.visualRect(model.index(0, 0)).topLeft() + QPoint(16, 16);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, box);
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(LoopSceneDelegate::GetCheckIconPath(true), QStringLiteral(":/res/res/image/common/select_checked.svg"));
}

// ---------------------------------------------------------------- loop editor

namespace {
// Every loop made here holds preset 1, which is why loopWall numbers its presets from 1 and why
// that preset is missing from the list of those still to be added.
sSceneLoop namedLoop(qint64 id, const char* name)
{
    sSceneLoop loop;
    loop.loopID = id;
    loop.name = name;
    loop.vSceneID = {1};
    return loop;
}

// A wall of its own with the given loops and `presets` presets.
void loopWall(CScrnWidgetData& model, std::vector<sSceneLoop> loops, int presets = 1)
{
    sScrnBasicInfo scrn;
    scrn.scrnID = 1;
    model.addScrn(scrn);
    model.setCurScrnID(1);
    for (int i = 1; i <= presets; ++i) {
        sScrnScene scene;
        scene.sceneID = i;
        scene.name = "p" + std::to_string(i);
        model.setScrnScene(1, scene);
    }
    model.setSceneListHeld(1);
    model.setScrnLoop(1, loops);
    model.setLoopListHeld(1); // as read from the manager
}

// Looks the row up at the time of the call. A widget kept from before a deletion may belong to
// another row or be gone, so callers ask again each time.
CHasDeleteItemWidget* rowWidget(CLoopSetDlg& dlg, int row)
{
    return qobject_cast<CHasDeleteItemWidget*>(dlg.loopList()->itemWidget(dlg.loopList()->item(row)));
}
} // namespace

void tst_WallDialogs::loopRename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // An empty name and the name of another loop are refused and the old one comes back. The
    // comparison is exact, so B-LOOP may stand beside b-loop, and blanks count as a name since
    // nothing is trimmed.
    QTest::newRow("empty") << "" << "a-loop";
    QTest::newRow("other loop's name") << "b-loop" << "a-loop";
    QTest::newRow("other letter case") << "B-LOOP" << "B-LOOP";
    QTest::newRow("blanks") << "   " << "   ";
}

void tst_WallDialogs::loopRename()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CScrnWidgetData model;
    loopWall(model, {namedLoop(1, "a-loop"), namedLoop(2, "b-loop")});
    CLoopSetDlg dlg(&model, nullptr);
    CHasDeleteItemWidget* widget = rowWidget(dlg, 0);
    widget->setToEditState();
    widget->lineEdit()->setText(typed);
    emit widget->lineEdit()->editingFinished();
    // The loop data and the row must show the same name; a refused name has to vanish from the row
    // as well.
    QCOMPARE(QString::fromStdString(dlg.workingLoops().front().name), kept);
    QCOMPARE(widget->getText(), kept);
}

void tst_WallDialogs::loopNameAndDelete()
{
    CScrnWidgetData model;
    loopWall(model, {namedLoop(1, "轮巡001"), namedLoop(2, "轮巡003")});
    CLoopSetDlg dlg(&model, nullptr);
    dlg.show();
    QTest::mouseClick(dlg.addButton(), Qt::LeftButton);
    // The new loop takes the free number 002 but goes to the end, so the order is now 001, 003,
    // 002. Its row opens for editing straight away.
    QCOMPARE(dlg.workingLoops().back().name, std::string("轮巡002"));
    QVERIFY(rowWidget(dlg, 2)->isEditing());
    QVERIFY(dlg.speedEdit()->isEnabled());

    // Deleting renumbers the rows behind: the last row's button removes the last loop.
    rowWidget(dlg, 0)->deleteButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(dlg.loopList()->count(), 2, kStateWaitMs);
    rowWidget(dlg, 1)->deleteButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(dlg.workingLoops().size(), size_t(1), kStateWaitMs);
    QCOMPARE(dlg.workingLoops().front().name, std::string("轮巡003"));
    rowWidget(dlg, 0)->deleteButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(dlg.workingLoops().empty(), kStateWaitMs);
    // With no loop left there is nothing to set a speed for or move presets into, so those
    // controls are disabled.
    QVERIFY(!dlg.speedEdit()->isEnabled());
    QVERIFY(!dlg.leftButton()->isEnabled() && !dlg.rightButton()->isEnabled());
}

void tst_WallDialogs::loopSelectAllStopsAt3000()
{
    CScrnWidgetData model;
    // Two presets above the limit make 3002. One of them is in the loop, which leaves 3001 to
    // choose from, one more than may be selected.
    loopWall(model, {namedLoop(1, "a-loop")}, CLoopSetDlg::SCENE_MAX + 2);
    CLoopSetDlg dlg(&model, nullptr);
    // The two preset lists are checked for the current loop, so a row is made current first.
    dlg.loopList()->setCurrentRow(0);
    QCOMPARE(dlg.allSceneModel()->rowCount(), 3001); // preset 1 is in the loop
    dlg.allSelectAllBox()->click();
    QCOMPARE(dlg.allCountLabel()->text(), QStringLiteral("3000<font color='gray'>/3001<font>"));
    // Selection runs from the top and stops at the limit: rows 0 to 2999 are checked and the last
    // one, row 3000, is not.
    QVERIFY(!dlg.allSceneModel()->item(3000)->data(Qt::UserRole + 2).toBool());
    QVERIFY(dlg.leftButton()->isEnabled());
    dlg.curSelectAllBox()->click();
    QCOMPARE(dlg.curCountLabel()->text(), QStringLiteral("1<font color='gray'>/1<font>"));
    QVERIFY(dlg.rightButton()->isEnabled());
}

// ---------------------------------------------------------------- screen picker

namespace {
// The names differ in the case of their first letter on purpose: the search text all matches the
// first two, Hall only the first.
std::vector<sScrnSwitchBtn> pickerGroups()
{
    return {{1, QStringLiteral("Hall A")}, {2, QStringLiteral("hall B")}, {3, QStringLiteral("Lobby")}};
}

// Reads the model the list itself shows, so the names come back after filtering and in display
// order.
QStringList shownNames(ScrnBtnListView& picker)
{
    QStringList names;
    QAbstractItemModel* model = picker.listView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}
} // namespace

void tst_WallDialogs::pickerFilter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all") << "all" << QStringList{"Hall A", "hall B"};
    QTest::newRow("case-sensitive") << "Hall" << QStringList{"Hall A"};
    QTest::newRow("empty") << "" << QStringList{"Hall A", "hall B", "Lobby"};
    QTest::newRow("no match") << "xyz" << QStringList{};
}

void tst_WallDialogs::pickerFilter()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    ScrnBtnListView picker;
    picker.setFixedWidth(228);
    picker.SetScrnBtnData(pickerGroups(), 2, 600);
    // Measured before any filter is set, because an empty list has no row to measure and would
    // return -1.
    const int rowHeight = picker.listView()->sizeHintForRow(0);
    QCOMPARE(picker.height(), 28 + 3 * rowHeight + 28);
    // Setting a text equal to the current one raises no change signal. Passing through x, which
    // matches no group, makes the filter run for the empty search too.
    picker.searchEdit()->setText(QStringLiteral("x"));
    picker.searchEdit()->setText(search);
    QCOMPARE(shownNames(picker), shown);
    // The height follows the number of rows shown, with 28 above and 28 below them. Without a
    // match the list is hidden and the picker shrinks to a fixed 50.
    QCOMPARE(picker.height(), shown.isEmpty() ? 50 : 28 + shown.size() * rowHeight + 28);
    // The picker has not been shown, so isVisible would be false in any case; isVisibleTo asks
    // whether the list would appear along with it.
    QCOMPARE(picker.listView()->isVisibleTo(&picker), !shown.isEmpty());
    // The current group keeps its mark under any filter.
    QAbstractItemModel* model = picker.listView()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const bool current = model->index(row, 0).data(Qt::UserRole + 1).toLongLong() == 2;
        QCOMPARE(model->index(row, 0).data(Qt::UserRole).toString() == QStringLiteral("selectedItemRole"), current);
    }
}

void tst_WallDialogs::pickerPicksTheClickedGroup()
{
    // Forty groups are more than 300 pixels can hold, so the height limit passed in takes over
    // from the row count.
    std::vector<sScrnSwitchBtn> many = pickerGroups();
    for (int i = 4; i <= 40; ++i)
        many.push_back({i, QStringLiteral("Room %1").arg(i)});
    ScrnBtnListView picker;
    picker.setFixedWidth(228);
    picker.SetScrnBtnData(many, 1, 300);
    QCOMPARE(picker.height(), 300); // stops at the room below the bar

    picker.searchEdit()->setText(QStringLiteral("all"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QListView* list = picker.listView();
    // The click lands on the second row of the filtered list, hall B. The index handed back must
    // lead to its id, 2, and the dialog closes as accepted.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.GetCurrentIndex().data(Qt::UserRole + 1).toLongLong(), qint64(2));

    // A release outside rejects.
    ScrnBtnListView other;
    other.SetScrnBtnData(many, 1, 300);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(other.result(), int(QDialog::Rejected));
    QVERIFY(!other.GetCurrentIndex().isValid());
}

// ---------------------------------------------------------------- volume control

void tst_WallDialogs::volumeBubble_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("top");
    // The bubble moves down as the volume falls, over 84 pixels from 4 to 88. Volume 50 lies
    // halfway: 4 + 42 = 46.
    QTest::newRow("100") << 100 << 4;
    QTest::newRow("50") << 50 << 46;
    QTest::newRow("0") << 0 << 88;
}

// The control is not shown, so the bubble's place and text must be set by SetValue itself and
// cannot wait for a paint or show event.
void tst_WallDialogs::volumeBubble()
{
    QFETCH(int, volume);
    QFETCH(int, top);
    WndVolumeSlider control;
    control.setFixedSize(WndVolumeSlider::kWidthPx, WndVolumeSlider::kHeightPx);
    control.SetValue(volume);
    QCOMPARE(control.bubble()->y(), top);
    QCOMPARE(control.bubble()->text(), QStringLiteral("%1%").arg(volume));
    QCOMPARE(control.GetVolumeWidth(), 24);
}

// A signal with read-only right still shows its volume, 35, but cannot be changed. Passing the
// same signal again with full right must enable the control, so the right is evaluated on each
// call.
void tst_WallDialogs::volumeNeedsFullRight()
{
    WndVolumeSlider control;
    sSignalInfo signal;
    signal.signalID = 5;
    signal.volume = 35;
    signal.right = e_read_only;
    control.SetSignalInfo(signal);
    QVERIFY(!control.isEnabled());
    QCOMPARE(control.slider()->value(), 35);
    signal.right = e_all_right;
    control.SetSignalInfo(signal);
    QVERIFY(control.isEnabled());
}

// Creates the application object that the widgets need and runs the slots of the class. The
// include after it is required because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_WallDialogs)
#include "tst_walldialogs.moc"
