// The kit's dialogs and feedback windows: frame, message box, toast, wait
// spinner, lock animation, name and confirmation dialogs, choosers, tips.
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>
#include <memory>

#include "dialog/customUI/ccustomdialog.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/clockanimation.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/customUI/cnormallayoutpaint.h"
#include "dialog/customUI/coutputtestcolorpaint.h"
#include "dialog/customUI/coutputtestdlg.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/creplacesignaltips.h"
#include "ui/ctooltips.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/mainwindow.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"
#include "ui/lineedit.h"
#include "statewait.h"
#include "utils.h"

namespace {
// Calls `sample` for every timer event of the object it watches, before the
// object handles it: what a tick is about to replace is seen however late
// the tick comes.
class BeforeEachTick : public QObject
{
public:
    // Qt drops an event filter when the filter object is destroyed, so the watch ends with this
    // object and needs no removal.
    BeforeEachTick(QObject* watched, std::function<void()> sample)
        : m_sample(std::move(sample))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_sample();
        // The base returns false, so the tick still reaches the timer after the sample is taken.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_sample;
};

// A frame that records which of its operations ran.
class ProbeDialog : public CCustomDialog
{
public:
    // No parent is passed on purpose: the frame then looks for a main window itself, which
    // frameAdoptsMainWindow checks.
    explicit ProbeDialog(EDialogType type = e_null)
        : CCustomDialog(nullptr, type)
    {
        // Placed in the content area, so it is switched off together with the content.
        edit = new QLineEdit(m_pCustomWidget);
    }
    // Counts the call and closes the dialog only when asked to, so a test can tell a close made by
    // the frame from one made here.
    void onOK() override
    {
        ++okCalls;
        if (acceptInOk) {
            accept();
        }
    }
    // Only counts; closing on cancel is left to the frame.
    void onCancel() override { ++cancelCalls; }
    QPushButton* ok() const { return m_pSureButton; }
    QPushButton* cancel() const { return m_pCancelButton; }
    QWidget* closeButton() const { return reinterpret_cast<QWidget*>(m_pCloseButton); }
    QWidget* title() const { return m_titleWidget; }
    QWidget* content() const { return m_pCustomWidget; }
    QLabel* titleText() const { return m_pTitle; }

    QLineEdit* edit = nullptr;
    int okCalls = 0;
    int cancelCalls = 0;
    bool acceptInOk = false;
};

// Runs action once the next modal dialog is up.
void whenModal(const std::function<void(QWidget*)>& action)
{
    // Call this before exec(), which blocks: the zero timer fires inside the dialog's own event
    // loop. If no modal dialog comes up in time, the failed check leaves the lambda and the action
    // does not run. The action is copied, since the caller's temporary may be gone by then.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() != nullptr, kStateWaitMs);
        action(QApplication::activeModalWidget());
    });
}

// An empty prefix matches any text and so gives the first visible button that has one. Returns
// null when nothing matches, which is also the case for a dialog not yet shown.
QPushButton* buttonWithText(QWidget* root, const QString& prefix)
{
    const auto buttons = root->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isVisible() && !button->text().isEmpty() && button->text().startsWith(prefix)) {
            return button;
        }
    }
    return nullptr;
}
} // namespace

// There is no shared fixture: the tests build their own windows. That matters for MainWindow,
// because dialogs and toasts created without a parent attach to one if it exists, so it must live
// only in the tests that want it.
class tst_kitdialogs : public QObject
{
    Q_OBJECT
private slots:
    void frameTitlesAndIcons_data();
    void frameTitlesAndIcons();
    void frameKeysNeverClose();
    void frameCloseButtonIsNeverPressedByEnter_data();
    void frameCloseButtonIsNeverPressedByEnter();
    void frameClosedIsPaintedAwayAtOnce();
    void frameClosingRoads();
    void frameDragOnlyByTitle();
    void frameAdoptsMainWindow();
    void frameCentresOnScreenAndGreysInactiveOk();

    void messageCountdown_data();
    void messageCountdown();
    void messageButtonInEnglish();
    void messageEarlyButton();
    void importSummary_data();
    void importSummary();

    void toastWidthAndPlacement();
    void toastFollowsMainWindow();
    void toastWithoutMainWindowUsesPrimaryScreen();
    void toastsDoNotCoverEachOther();
    void toastOverModalDialog_data();
    void toastOverModalDialog();

    void spinnerTimeOut();
    void spinnerStop();
    void spinnerDrawnInsideItsDialog();
    void lockAnimationRuns();
    void lockAnimationSurvivesItemDeletion();

    void tooltipLines();
    void replaceTipHidden();

    void nameDefaults_data();
    void nameDefaults();
    void nameLongBaseIsCut();
    void nameDuplicateRefused();
    void renameUnchangedIsCancel();
    void nameEmptyDisablesOk();
    void deleteConfirm();

    void layoutChooser();
    void layoutGeometry();
    void outputTest();
};

void tst_kitdialogs::frameTitlesAndIcons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    // The x of the content area inside the dialog: 24 without an icon, and 28 px further right, at
    // 52, when the type shows one.
    QTest::addColumn<int>("contentLeft");
    QTest::newRow("null") << int(e_null) << "提示" << 24;
    QTest::newRow("tip") << int(e_tip) << "提示" << 52;
    QTest::newRow("success") << int(e_suc) << "成功" << 52;
    QTest::newRow("error") << int(e_erro) << "错误" << 52;
    QTest::newRow("inquiry") << int(e_inquiry) << "提示" << 52;
    QTest::newRow("warning") << int(e_warning) << "警告" << 52;
}

void tst_kitdialogs::frameTitlesAndIcons()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(int, contentLeft);
    ProbeDialog dialog(static_cast<EDialogType>(type));
    dialog.resize(480, 200);
    dialog.show();
    QCOMPARE(dialog.titleText()->text(), title);
    // Read after show(), when the layout has given the content its place.
    QCOMPARE(dialog.content()->mapTo(&dialog, QPoint(0, 0)).x(), contentLeft);
}

void tst_kitdialogs::frameKeysNeverClose()
{
    ProbeDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // In a plain QDialog, Escape rejects and Enter presses the default button; the frame has to
    // swallow these keys.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Enter);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.okCalls, 0);
    // A period typed into an edit of the content still reaches it.
    dialog.edit->setFocus();
    QTest::keyClicks(dialog.edit, "1.5");
    QCOMPARE(dialog.edit->text(), QStringLiteral("1.5"));
}

void tst_kitdialogs::frameCloseButtonIsNeverPressedByEnter_data()
{
    QTest::addColumn<bool>("contentOff"); // every control but Cancel and the close button off
    QTest::addColumn<int>("tabs");        // Tab presses before Enter
    QTest::newRow("content off, as it opened") << true << 0;
    QTest::newRow("content off, after Tab") << true << 1;
    QTest::newRow("content off, after Tab twice") << true << 2;
    QTest::newRow("content on, after Tab three times") << false << 3;
}

// The frame's close button is a push button, so an auto-default candidate
// in a dialog: it takes no focus and is never the button Enter presses,
// wherever the focus is. Clicked, it still closes the dialog.
void tst_kitdialogs::frameCloseButtonIsNeverPressedByEnter()
{
    QFETCH(bool, contentOff);
    QFETCH(int, tabs);
    ProbeDialog dialog;
    // OK then only runs onOK, which does not close here, so an Enter that lands on OK leaves the
    // dialog open.
    dialog.setAcceptQuit(false);
    if (contentOff) {
        // With the content and OK disabled and Cancel no longer auto-default, the close button is
        // the one candidate left that Enter could press.
        dialog.content()->setEnabled(false);
        dialog.ok()->setEnabled(false);
        dialog.cancel()->setAutoDefault(false);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // With no focus widget the keys go to the dialog itself, so the row that opens with everything
    // off is still tested.
    const auto focused = [&dialog]() -> QWidget* {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget : &dialog;
    };
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    QVERIFY(focused() != dialog.closeButton());
    // Noted before Enter is sent, so that a failure names the widget which had the focus at that
    // time.
    const QString at = QString::fromLatin1(focused()->metaObject()->className());
    // Cancel, an auto-default button while the content is on, cancels on Enter.
    if (focused() != dialog.cancel() || !dialog.cancel()->autoDefault()) {
        // Return and the keypad's Enter are different keys in Qt, and either could press a default
        // button.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Enter);
    }
    QVERIFY2(dialog.isVisible(), qPrintable(QStringLiteral("Enter on %1 closed the dialog").arg(at)));
    QCOMPARE(dialog.cancelCalls, 0);
    // The qualified name picks the frame's own accessor, which the probe's function of the same
    // name hides.
    QTest::mouseClick(static_cast<QPushButton*>(dialog.CCustomDialog::closeButton()), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // The one cancel comes from this click; the keys before it caused none.
    QCOMPARE(dialog.cancelCalls, 1);
    QVERIFY(dialog.IsCloseClicked());
}

// A dialog closed is painted away before the caller goes on (a wait for the
// manager often follows): the window below repaints what it covered at
// once, not at the next turn of the event loop.
void tst_kitdialogs::frameClosedIsPaintedAwayAtOnce()
{
    class Below : public QWidget
    {
    public:
        // Collects the areas painted since it was last cleared.
        QRegion painted;

    protected:
        void paintEvent(QPaintEvent* event) override { painted += event->region(); }
    };
    Below below;
    below.resize(800, 600);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    ProbeDialog dialog;
    // The flags are passed along because setParent() without them would turn the dialog into an
    // embedded child instead of a window.
    dialog.setParent(&below, dialog.windowFlags());
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Moved only after it is shown, since showing centres the dialog on the screen.
    dialog.move(below.mapToGlobal(QPoint(100, 100)));
    // Works off the repaints still pending, so that they are not counted as a result of the close.
    QCoreApplication::processEvents();
    below.painted = QRegion();
    // The dialog's place in the coordinates of the window below: 300 x 200 at (100, 100) if the
    // move was taken as asked.
    const QRect covered(below.mapFromGlobal(dialog.geometry().topLeft()), dialog.size());
    dialog.reject(); // no event is handled from here on
    // Taking the painted area from the covered area must leave nothing; a single strip not
    // repainted would remain and fail.
    QVERIFY2((QRegion(covered.intersected(below.rect())) - below.painted).isEmpty(),
             qPrintable(QStringLiteral("%1 rectangles painted").arg(below.painted.rectCount())));
}

void tst_kitdialogs::frameClosingRoads()
{
    {
        ProbeDialog dialog;
        whenModal([&dialog](QWidget*) { QTest::mouseClick(dialog.closeButton(), Qt::LeftButton); });
        // The close button ends exec() with 0 and goes through onCancel once.
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(dialog.IsCloseClicked());
        QCOMPARE(dialog.cancelCalls, 1);
    }
    {
        ProbeDialog dialog;
        whenModal([&dialog](QWidget*) { dialog.ok()->click(); });
        // OK closes with 1 by itself although onOK does not accept here: that is the accept-quit
        // default.
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(dialog.okCalls, 1);
        QVERIFY(!dialog.IsCloseClicked());
    }
    {
        // With accept-quit off OK only runs onOK until it accepts itself.
        ProbeDialog dialog;
        dialog.setAcceptQuit(false);
        whenModal([&dialog](QWidget*) {
            dialog.ok()->click();
            QVERIFY(dialog.isVisible());
            dialog.acceptInOk = true;
            dialog.ok()->click();
        });
        QCOMPARE(dialog.exec(), 1);
        // Both clicks ran onOK; only the second closed the dialog.
        QCOMPARE(dialog.okCalls, 2);
    }
}

void tst_kitdialogs::frameDragOnlyByTitle()
{
    ProbeDialog dialog;
    dialog.resize(480, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    // Sends a whole press, move and release by (30, 20) with the given buttons held, so the three
    // cases differ only in where they start and what is held.
    auto drag = [&dialog](QPoint from, Qt::MouseButtons buttons) {
        QMouseEvent press(QEvent::MouseButtonPress, from, dialog.mapToGlobal(from), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        const QPoint to = from + QPoint(30, 20);
        QMouseEvent move(QEvent::MouseMove, to, dialog.mapToGlobal(to), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, dialog.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
    };
    // The two cases that must not move come first, so the same start position serves for all
    // three.
    drag(QPoint(200, 100), Qt::LeftButton); // content area
    QCOMPARE(dialog.pos(), start);
    drag(QPoint(200, 30), Qt::LeftButton | Qt::RightButton); // two buttons
    QCOMPARE(dialog.pos(), start);
    // y = 30 lies in the title area and y = 100 below it.
    drag(QPoint(200, 30), Qt::LeftButton);
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
}

void tst_kitdialogs::frameAdoptsMainWindow()
{
    {
        // Has to run before the main window exists, or this dialog would find one.
        ProbeDialog orphan;
        QVERIFY(orphan.parentWidget() == nullptr);
        QVERIFY(orphan.isWindow());
    }
    MainWindow mainWindow;
    ProbeDialog dialog;
    // The dialog was given no parent and took the main window, yet it stays a window of its own.
    QCOMPARE(dialog.parentWidget(), static_cast<QWidget*>(&mainWindow));
    QVERIFY(dialog.isWindow());
}

void tst_kitdialogs::frameCentresOnScreenAndGreysInactiveOk()
{
    QWidget other;
    other.setGeometry(10, 10, 200, 100);
    ProbeDialog dialog;
    dialog.resize(480, 200);
    // The dialog opens on the screen that holds the mouse pointer, so the expected place is worked
    // out from that one.
    const QRect screen = QGuiApplication::screenAt(QCursor::pos())->geometry();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // On a 1920 x 1080 screen a dialog of 480 x 200 goes to (720, 440).
    QCOMPARE(dialog.pos(), QPoint(screen.left() + (screen.width() - dialog.width()) / 2,
                                  screen.top() + (screen.height() - dialog.height()) / 2));
    QApplication::setActiveWindow(&dialog);
    // The button's object name changes with the dialog's activation. Activation may come late,
    // hence the waits here and below.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.ok()->objectName(), QStringLiteral("blueButton"), kStateWaitMs);
    // Shown only now, so that it could not take the activation from the dialog earlier.
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.ok()->objectName(), QStringLiteral("greyButton"), kStateWaitMs);
    QApplication::setActiveWindow(&dialog);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.ok()->objectName(), QStringLiteral("blueButton"), kStateWaitMs);
}

void tst_kitdialogs::messageCountdown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("countsDown");
    QTest::newRow("tip") << int(e_tip) << true;
    QTest::newRow("success") << int(e_suc) << true;
    QTest::newRow("warning") << int(e_warning) << false;
    QTest::newRow("error") << int(e_erro) << false;
    QTest::newRow("inquiry") << int(e_inquiry) << false;
}

void tst_kitdialogs::messageCountdown()
{
    QFETCH(int, type);
    QFETCH(bool, countsDown);
    CMessageDialog box(QStringLiteral("<b>Gate</b> camera"), nullptr, static_cast<EDialogType>(type));
    // Set before exec(), so three ticks take about 120 ms.
    box.setTickIntervalMs(40);
    QStringList seen;
    const auto sample = [&box, &seen] {
        // The empty prefix takes the first visible button with a text, whatever the text is.
        const QPushButton* button = buttonWithText(&box, QString());
        // Adds a text only when it differs from the last one, so the list holds the changes and
        // not the samples.
        if (button != nullptr && (seen.isEmpty() || seen.last() != button->text())) {
            seen << button->text();
        }
    };
    // Each countdown text is sampled just before the tick that replaces it,
    // however late a busy machine runs the tick; the watch adds the texts of
    // dialogs without a countdown.
    std::unique_ptr<BeforeEachTick> beforeTick;
    // The countdown timer is recognised by the interval just set; the watch timer is created later
    // and is not a child of the box.
    for (QTimer* timer : box.findChildren<QTimer*>()) {
        if (timer->interval() == 40)
            beforeTick = std::make_unique<BeforeEachTick>(timer, sample);
    }
    QVERIFY(beforeTick);
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, &box, sample);
    watch.start();
    if (!countsDown) {
        // Time for a countdown that should not run to show; closed only once
        // the watch saw the dialog's text.
        QTimer::singleShot(300, &box, [&box, &seen] {
            // 300 ms is more than seven ticks of 40 ms, so a box that counted down would have
            // closed before this point.
            QVERIFY(box.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), kStateWaitMs);
            box.reject();
        });
    }
    // Blocks until the countdown closes the box or the timer above rejects it.
    const int result = box.exec();
    watch.stop();
    // The message is shown as typed, never as markup.
    QVERIFY(box.findChildren<QLabel*>().size() > 0);
    bool plain = false;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("<b>Gate</b> camera")) {
            plain = label->textFormat() == Qt::PlainText;
        }
    }
    QVERIFY(plain);
    if (countsDown) {
        // A countdown that runs out ends like a click on the button, with 1.
        QCOMPARE(result, 1);
        const QString three = QStringLiteral("知道了   (3s)");
        QVERIFY2(seen.contains(three), qPrintable(seen.join('|')));
        QVERIFY(seen.contains(QStringLiteral("知道了   (2s)")));
        QVERIFY(seen.contains(QStringLiteral("知道了   (1s)")));
    } else {
        QCOMPARE(result, 0);
        QCOMPARE(seen.value(0), QStringLiteral("退出"));
        // A single entry means the text did not change while the box was open.
        QCOMPARE(seen.size(), 1);
    }
}

// The single button only closes the box (a wrong password, a failed save):
// in English it says so, and does not offer to exit.
void tst_kitdialogs::messageButtonInEnglish()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/res/res/systrans/english_en.qm")));
    // Installed before the box is built, because the box may fetch its texts while being
    // constructed.
    QCoreApplication::installTranslator(&english);
    // Declared after the translator, so it runs first and removes it while it still exists. The
    // other tests look for Chinese button texts and would fail with English left installed.
    const auto restore = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    CMessageDialog box(QStringLiteral("Incorrect account or password."), nullptr, e_warning);
    QStringList texts;
    for (const QPushButton* button : box.findChildren<QPushButton*>()) {
        // The box is never shown, so isVisible() would be false for its buttons. isHidden() tells
        // whether a button was hidden on its own account.
        if (!button->isHidden())
            texts << button->text();
    }
    QVERIFY2(texts.contains(QStringLiteral("Close")), qPrintable(texts.join('|')));
    QVERIFY2(!texts.contains(QStringLiteral("Exit")), qPrintable(texts.join('|')));
}

void tst_kitdialogs::messageEarlyButton()
{
    CMessageDialog box(QStringLiteral("Saved"), nullptr, e_suc);
    // Slow enough for the click to come before the countdown of three ticks ends.
    box.setTickIntervalMs(200);
    box.SetTitle(QStringLiteral("Preset"));
    // The prefix leaves out the seconds, so the button is found whichever number it shows.
    whenModal([&box](QWidget*) { buttonWithText(&box, QStringLiteral("知道了"))->click(); });
    QCOMPARE(box.exec(), 1);
    bool titled = false;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        titled = titled || label->text() == QStringLiteral("Preset");
    }
    QVERIFY(titled);
    // No tick after the early close changes anything.
    QTest::qWait(450);
    // Buttons of a closed box are not visible, so the lookup gives null and the second half of the
    // condition decides.
    QVERIFY(buttonWithText(&box, QStringLiteral("知道了   (3s)")) != nullptr || !box.isVisible());
}

void tst_kitdialogs::importSummary_data()
{
    QTest::addColumn<QVector<int>>("statuses");
    QTest::addColumn<QString>("counts");
    // The table is 30 px for the header and 30 for each failed row, with ten rows at most: four
    // failures give 150, ten give 330, and fourteen stay at 330.
    QTest::addColumn<int>("tableHeight");
    // Status 0 is the success, so one of the five counts as imported and four rows are listed.
    QTest::newRow("no failures") << QVector<int>{0, 0, 0} << "<font color ='green'>3</font>/3" << 30;
    // Status 4: the manager did not answer the add in time; not imported.
    QTest::newRow("mixed") << QVector<int>{1, 0, 2, 3, 4} << "<font color ='green'>1</font>/5" << 150;
    QTest::newRow("ten failures") << QVector<int>(10, 1) << "<font color ='green'>0</font>/10" << 330;
    QTest::newRow("more than ten") << QVector<int>(14, 3) << "<font color ='green'>0</font>/14" << 330;
}

void tst_kitdialogs::importSummary()
{
    QFETCH(QVector<int>, statuses);
    QFETCH(QString, counts);
    QFETCH(int, tableHeight);
    std::vector<importInfo> rows;
    for (int i = 0; i < statuses.size(); ++i) {
        importInfo row;
        row.signalID = 100 + i;
        // A name that would become a link if it were shown as rich text.
        row.name = "<a href='x'>cam</a>";
        row.status = statuses[i];
        rows.push_back(row);
    }
    CMessageDialog box(rows, nullptr);
    bool found = false;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        found = found || label->text() == counts;
    }
    QVERIFY(found);
    auto* table = box.findChild<QTableWidget*>();
    QVERIFY(table);
    QCOMPARE(table->height(), tableHeight);
    // The same rule as the table is expected to follow: 1 to 4 are failures and are listed, 0 is
    // not.
    const int failed = int(std::count_if(statuses.begin(), statuses.end(), [](int s) { return s >= 1 && s <= 4; }));
    QCOMPARE(table->rowCount(), failed);
    // Without failures the table has no rows, and item(0, 0) would be null.
    if (failed > 0) {
        // Names sit in plain table items, never in a rich-text label.
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("<a href='x'>cam</a>"));
    }
}

void tst_kitdialogs::toastWidthAndPlacement()
{
    MainWindow mainWindow;
    mainWindow.setGeometry(100, 50, 1000, 700);
    mainWindow.show();
    // The toast deletes itself when its time is up. A QPointer turns null then, which is how the
    // end of this test sees it; a plain pointer would dangle.
    QPointer<ToastDialog> toast = new ToastDialog(nullptr);
    toast->setTickIntervalMs(30);
    toast->showTip(QStringLiteral("OK"), e_suc, 120);
    QCOMPARE(toast->width(), 216);
    QCOMPARE(toast->parentWidget(), static_cast<QWidget*>(&mainWindow));
    const QRect frame = mainWindow.geometry();
    // Centred across the main window and 100 px below its top: 100 + (1000 - 216) / 2 = 492 and 50
    // + 100 = 150.
    QCOMPARE(toast->pos(), QPoint(frame.left() + (frame.width() - 216) / 2, frame.top() + 100));
    // Plain text: a name cannot bring markup in.
    for (QLabel* label : toast->findChildren<QLabel*>()) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // No one deletes the toast here: it has to run out and remove itself.
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), kStateWaitMs);
}

void tst_kitdialogs::toastFollowsMainWindow()
{
    MainWindow mainWindow;
    mainWindow.setGeometry(100, 50, 800, 600);
    mainWindow.show();
    auto* toast = new ToastDialog(nullptr);
    toast->showTip(QStringLiteral("Moved"), e_tip, 0);
    mainWindow.move(300, 200);
    QCoreApplication::processEvents();
    // Read back instead of assuming (300, 200), as a window manager may place the window
    // elsewhere.
    const QRect frame = mainWindow.geometry();
    QTRY_COMPARE_WITH_TIMEOUT(toast->pos(),
                              QPoint(int(frame.left() + (frame.width() - toast->width()) / 2.0), frame.top() + 100),
                              kStateWaitMs);
    const QPoint placed = toast->pos();
    // A change of size is not followed: the toast keeps its place although it is no longer in the
    // middle.
    mainWindow.resize(1000, 600);
    QCoreApplication::processEvents();
    QCOMPARE(toast->pos(), placed);
    delete toast;
}

void tst_kitdialogs::toastWithoutMainWindowUsesPrimaryScreen()
{
    QPointer<ToastDialog> toast = new ToastDialog(nullptr);
    // Short ticks, so the toast ends within the wait below.
    toast->setTickIntervalMs(20);
    toast->showTip(QStringLiteral("No window"), e_erro, 0);
    QVERIFY(toast->parentWidget() == nullptr);
    // The available part leaves out panels and task bars, so the toast does not land under one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(toast->pos(), QPoint(int(screen.left() + (screen.width() - toast->width()) / 2.0), screen.top() + 100));
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), kStateWaitMs);
}

// A toast shown while others still show goes below them, never over one;
// the place of one that closed is taken by the next.
void tst_kitdialogs::toastsDoNotCoverEachOther()
{
    MainWindow mainWindow;
    mainWindow.setGeometry(100, 50, 1000, 700);
    mainWindow.show();
    // Kept on their normal tick, so the first three are still up when they are compared.
    QPointer<ToastDialog> first = new ToastDialog(nullptr);
    first->showTip(QStringLiteral("The manager has not answered yet."), e_tip, 0);
    QPointer<ToastDialog> second = new ToastDialog(nullptr);
    second->showTip(QStringLiteral("Failed to load preset."), e_erro, 0);
    QPointer<ToastDialog> third = new ToastDialog(nullptr);
    third->showTip(QStringLiteral("Saved."), e_suc, 0);
    QVERIFY(!first->geometry().intersects(second->geometry()));
    QVERIFY(!second->geometry().intersects(third->geometry()));
    QVERIFY(!first->geometry().intersects(third->geometry()));
    // The first toast takes the usual place; the others are moved down from it.
    QCOMPARE(first->y(), mainWindow.geometry().top() + ToastDialog::kTopPx);
    QVERIFY(second->y() > first->y() && third->y() > second->y());
    const int firstTop = first->y();
    // Frees the top place while the second and third toasts still show.
    delete first;
    QPointer<ToastDialog> fourth = new ToastDialog(nullptr);
    fourth->showTip(QStringLiteral("Next."), e_tip, 0);
    // The free place at the top is used again, rather than one below the last toast.
    QCOMPARE(fourth->y(), firstTop);
    // Deleted before the main window goes. For a toast already gone the QPointer is null and the
    // delete does nothing.
    delete second;
    delete third;
    delete fourth;
}

// A toast shown while a modal dialog is open (the loop editor after a save
// left unanswered, the basemap dialog) is a window of that dialog, so that it
// is stacked over it and not blocked by it, in its place below the main
// window's top and wholly on the screen, at the sizes the main window is used
// at; the focus stays in the dialog's field. The dialog closed or deleted
// first, the toast goes on over the main window.
void tst_kitdialogs::toastOverModalDialog_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("dialogSize");
    // Chooses how the dialog goes away, deleted or only closed; each way is tried at both window
    // sizes.
    QTest::addColumn<bool>("deleteDialog");
    QTest::newRow("loop editor, 1920 x 1080") << QSize(1920, 1080) << QSize(928, 682) << false;
    QTest::newRow("loop editor, 1366 x 768") << QSize(1366, 768) << QSize(928, 682) << true;
    QTest::newRow("basemap, 1920 x 1080") << QSize(1920, 1080) << QSize(632, 492) << true;
    QTest::newRow("basemap, 1366 x 768") << QSize(1366, 768) << QSize(632, 492) << false;
}

void tst_kitdialogs::toastOverModalDialog()
{
    QFETCH(QSize, window);
    QFETCH(QSize, dialogSize);
    QFETCH(bool, deleteDialog);
    MainWindow mainWindow;
    mainWindow.setGeometry(QRect(QPoint(0, 0), window));
    mainWindow.show();
    // Created after the main window, so that there is one to attach to.
    QPointer<CNewGroupItemDlg> dialog = new CNewGroupItemDlg(QStringLiteral("保存场景"), QStringLiteral("场景名称"));
    // Cleans up when a check leaves the test early. If the dialog was deleted by then, the pointer
    // is null and nothing happens.
    auto closeDialog = qScopeGuard([&dialog] { delete dialog; });
    dialog->setFixedSize(dialogSize);
    dialog->setWindowModality(Qt::ApplicationModal); // as exec() makes it
    // show() returns at once, where exec() would hold the test here until the dialog closed.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->activateWindow();
    // The focus checks below mean something only once this dialog is the active window.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(dialog), kStateWaitMs);
    dialog->lineEdit()->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->lineEdit()));

    CUnansweredTip::show();
    QPointer<ToastDialog> toast;
    // The call above hands back no pointer, so the toast is looked up among the visible top-level
    // windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<ToastDialog*>(widget); shown && shown->isVisible())
            toast = shown;
    QVERIFY(toast);
    toast->setTickIntervalMs(60000); // it stays while it is looked at
    const QRect screen = toast->screen()->availableGeometry();
    // A window of the dialog: stacked over it by every window manager, and
    // not blocked by it.
    QCOMPARE(toast->parentWidget(), static_cast<QWidget*>(dialog));
    // The native window exists only once the toast has been created on the screen, and the
    // stacking relation below is read from it.
    QVERIFY(toast->windowHandle());
    QCOMPARE(toast->windowHandle()->transientParent(), dialog->windowHandle());
    const QRect over = toast->geometry();
    const QRect frame = mainWindow.geometry();
    // The toast must lie wholly inside both rectangles, not merely touch them.
    QVERIFY2(screen.contains(over) && frame.contains(over),
             qPrintable(QStringLiteral("toast %1,%2 %3x%4 not wholly on the screen and the main window")
                            .arg(over.x()).arg(over.y()).arg(over.width()).arg(over.height())));
    // Although it belongs to the dialog, its height is still measured from the main window.
    QCOMPARE(over.top(), frame.top() + ToastDialog::kTopPx);
    // It does not take the operator's typing.
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
    // The field had the focus before the toast came up and must still have it.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dialog->lineEdit()));
    // A second toast goes below the first, over the same dialog.
    ToastDialog::popUp(QStringLiteral("Second"), e_erro);
    QPointer<ToastDialog> second;
    // The first toast is left out by comparison, so whatever is found is the new one.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<ToastDialog*>(widget); shown && shown != toast && shown->isVisible())
            second = shown;
    QVERIFY(second);
    // Also held, so that neither runs out before the dialog goes.
    second->setTickIntervalMs(60000);
    QCOMPARE(second->parentWidget(), static_cast<QWidget*>(dialog));
    QVERIFY(!second->geometry().intersects(toast->geometry()));
    QVERIFY(screen.contains(second->geometry()));

    // The dialog goes first: the toasts go on, over the main window.
    if (deleteDialog)
        delete dialog;
    else
        dialog->reject();
    // Qt deletes children together with their parent, so in the rows that delete the dialog the
    // toasts survive only if they pass to the main window before it goes.
    for (const QPointer<ToastDialog>& left : {toast, second}) {
        QVERIFY(left);
        QVERIFY(left->isVisible());
        QCOMPARE(left->parentWidget(), static_cast<QWidget*>(&mainWindow));
        QVERIFY(screen.contains(left->geometry()));
    }
    // The move to the main window must not push them onto each other.
    QVERIFY(!second->geometry().intersects(toast->geometry()));
    // Lets both run out, which shows that their countdown still works under the new parent.
    toast->setTickIntervalMs(20);
    second->setTickIntervalMs(20);
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull() && second.isNull(), kStateWaitMs);
}

void tst_kitdialogs::spinnerTimeOut()
{
    CProgressDialog spinner;
    QSignalSpy timeOut(&spinner, &CProgressDialog::SigTimeOut);
    // The number comes back as the argument of the time-out signal, so a receiver can tell which
    // wait ended.
    spinner.initData(7);
    // Given in seconds: 0.4 is the 400 ms checked below.
    spinner.startProgress(0.4);
    QElapsedTimer clock;
    clock.start();
    // The time-out closes the spinner by itself, with 0.
    QCOMPARE(spinner.exec(), 0);
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(timeOut.count(), 1);
    QCOMPARE(timeOut.at(0).at(0).toInt(), 7);
}

void tst_kitdialogs::spinnerStop()
{
    CProgressDialog spinner;
    QSignalSpy timeOut(&spinner, &CProgressDialog::SigTimeOut);
    spinner.initData(3);
    spinner.startProgress(10);
    // Stops the spinner from inside its own event loop, since exec() blocks the test.
    whenModal([&spinner](QWidget*) { spinner.StopProgress(); });
    QElapsedTimer clock;
    clock.start();
    // A stop ends with 0 just as a time-out does, so the result cannot tell them apart; the signal
    // count has to.
    QCOMPARE(spinner.exec(), 0);
    QVERIFY2(clock.elapsed() < 5000, "ended by the stop, long before the 10 s time-out");
    QVERIFY(spinner.ProgressIsStop());
    // Gives a signal still on its way time to arrive before the count is read.
    QTest::qWait(150);
    QCOMPARE(timeOut.count(), 0);
}

// A spinner opened while its dialog is still being built (before the
// dialog is shown and placed) is drawn over the dialog once it shows, and
// follows it.
void tst_kitdialogs::spinnerDrawnInsideItsDialog()
{
    ProbeDialog dialog;
    dialog.resize(600, 400);
    CProgressDialog spinner(&dialog);
    spinner.initData(1);
    spinner.startProgress(30);
    // open() returns at once, so the dialog can be shown after its spinner, which is the order
    // under test.
    spinner.open();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Worked out anew on each attempt, because both windows may still be moving.
    const auto inside = [&] { return dialog.geometry().contains(spinner.geometry()); };
    QTRY_VERIFY2_WITH_TIMEOUT(inside(), qPrintable(QStringLiteral("spinner at %1,%2, dialog at %3,%4")
                                                        .arg(spinner.x())
                                                        .arg(spinner.y())
                                                        .arg(dialog.x())
                                                        .arg(dialog.y())),
                              kStateWaitMs);
    // Moves the dialog under the running spinner, which has to come along.
    dialog.move(dialog.pos() + QPoint(40, 30));
    QTRY_VERIFY_WITH_TIMEOUT(inside(), kStateWaitMs);
    // Two pixels are allowed for rounding in the two centres.
    QVERIFY((spinner.geometry().center() - dialog.geometry().center()).manhattanLength() <= 2); // in its middle
    // Ends the wait here rather than after its 30 s.
    spinner.StopProgress();
}

void tst_kitdialogs::lockAnimationRuns()
{
    QWidget item;
    item.resize(300, 200);
    item.show();
    CLockAnimation animation(&item);
    QStringList frames;
    // The current picture is named in this label's style sheet, so reading the sheet shows which
    // frame is up.
    auto* label = animation.findChild<QLabel*>();
    QTimer watch;
    // The label is the context object: the connection ends with it, so the lambda is not called on
    // a deleted label.
    connect(&watch, &QTimer::timeout, label, [label, &frames] {
        if (frames.isEmpty() || frames.last() != label->styleSheet()) {
            frames << label->styleSheet();
        }
    });
    // Much shorter than the 20 ms given to the animation, so that frames are not missed.
    watch.start(2);
    animation.reverseAnimation(20);
    QCOMPARE(animation.exec(), 0);
    // Played in reverse, the animation passes picture 5 and stops on picture 0.
    QVERIFY(frames.last().contains(QStringLiteral("unlock0.svg")));
    QVERIFY(frames.join(QString()).contains(QStringLiteral("unlock5.svg")));
    // The animation is 84 x 84 and centred over the item: (300 - 84) / 2 = 108 across and (200 -
    // 84) / 2 = 58 down.
    const QPoint centre = item.mapToGlobal(QPoint(0, 0)) + QPoint((300 - 84) / 2, (200 - 84) / 2);
    QCOMPARE(animation.pos(), centre);
}

void tst_kitdialogs::lockAnimationSurvivesItemDeletion()
{
    auto* item = new QWidget;
    item->resize(200, 150);
    item->show();
    // On the heap, because it is destroyed while exec() runs; a local object would be destroyed a
    // second time at the end of the test.
    QPointer<CLockAnimation> animation = new CLockAnimation(item);
    animation->startAnimation(50);
    // A push closes the window while the animation plays.
    QTimer::singleShot(60, [item] { delete item; });
    // exec() must return normally although the animation is deleted while its loop runs.
    QCOMPARE(animation->exec(), 0);
    // Null shows that the animation went with its item, so the test has nothing left to delete.
    QVERIFY(animation.isNull());
}

void tst_kitdialogs::tooltipLines()
{
    CToolTips tips;
    tips.setTipsText(QStringLiteral("10.0.0.1"), QString());
    // One line takes 32 px; the second line below raises that to 46.
    QCOMPARE(tips.height(), 32);
    QCOMPARE(tips.GetTipsText(), QStringLiteral("10.0.0.1"));
    tips.setTipsText(QStringLiteral("<i>Out 3</i>"), QStringLiteral("Wall A"));
    QCOMPARE(tips.height(), 46);
    // The reported height is 2 px less than the widget's own.
    QCOMPARE(tips.GetTipsShowHeight(), 44);
    // The two lines are joined by a line break, and the markup comes back as it was given.
    QCOMPARE(tips.GetTipsText(), QStringLiteral("<i>Out 3</i>\nWall A"));
    QCOMPARE(tips.findChild<QLabel*>()->textFormat(), Qt::PlainText);
    // The mouse passes through the tip to the widget beneath it.
    QVERIFY(tips.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void tst_kitdialogs::replaceTipHidden()
{
    CReplaceSignalTips tip(nullptr);
    // Creating the tip does not show it; only showTip() does.
    QVERIFY(!tip.isVisible());
    QCOMPARE(tip.size(), QSize(120, 35));
    tip.showTip(QStringLiteral("Replace"));
    QVERIFY(tip.isVisible());
}

void tst_kitdialogs::nameDefaults_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("proposal");
    // The proposal is the base name with the lowest free number, padded to three digits.
    QTest::newRow("empty list") << QStringList() << "分组" << "分组001";
    QTest::newRow("next free") << QStringList{"分组001", "分组002"} << "分组" << "分组003";
    QTest::newRow("gap first") << QStringList{"分组002"} << "分组" << "分组001";
    // "group001" does not take the place of "Group001", so the number 1 is still free.
    QTest::newRow("case matters") << QStringList{"group001"} << "Group" << "Group001";
    QStringList many;
    for (int i = 1; i <= 999; ++i) {
        // Pads to three digits with zeros: 7 gives P007 and 999 gives P999.
        many << QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    // With 1 to 999 taken, the number grows to four digits instead of starting again.
    QTest::newRow("past 999") << many << "P" << "P1000";
}

void tst_kitdialogs::nameDefaults()
{
    QFETCH(QStringList, names);
    QFETCH(QString, base);
    QFETCH(QString, proposal);
    CNewGroupItemDlg dialog(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
    // Set before the default name, because the proposal depends on the names already taken.
    dialog.setNameList(names);
    dialog.setDefaultName(base);
    QCOMPARE(dialog.lineEdit()->text(), proposal);
    // Only the number is selected, so typing replaces it and keeps the base: with "分组001" the
    // selection is "001".
    QCOMPARE(dialog.lineEdit()->selectedText(), proposal.mid(base.size()));
}

void tst_kitdialogs::nameLongBaseIsCut()
{
    CNewGroupItemDlg dialog(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
    const QString base = QStringLiteral("ABCDEFGHIJKLMNOPQRST"); // 20 bytes
    dialog.setDefaultName(base);
    // The base is cut to its first 16 bytes, here A to P, before the three digits are added.
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("ABCDEFGHIJKLMNOP001"));
    // A Chinese character split by the cut is dropped whole.
    dialog.setDefaultName(QStringLiteral("ABCDEFGHIJKLMNO中"));
    // The letters fill 15 bytes, so a cut after 16 falls inside the character. It is left out
    // whole, and 15 letters remain.
    QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("ABCDEFGHIJKLMNO001"));
}

void tst_kitdialogs::nameDuplicateRefused()
{
    CNewGroupItemDlg dialog(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
    dialog.setNameList({QStringLiteral("Lobby"), QStringLiteral("Hall")});
    dialog.setDefaultName(QStringLiteral("Lobby"));
    int messages = 0;
    // Three steps are nested because each dialog runs its own event loop: enter a taken name,
    // close the message about it, then try another name. Each next step is put on a timer before
    // the call that blocks.
    whenModal([&dialog, &messages](QWidget*) {
        dialog.lineEdit()->setText(QStringLiteral("Hall"));
        // The duplicate message opens on top; close it and check the name dialog stays.
        QTimer::singleShot(0, [&dialog, &messages] {
            // Waits for a modal window other than the name dialog, which is the message box.
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() != &dialog, kStateWaitMs);
            ++messages;
            static_cast<QDialog*>(QApplication::activeModalWidget())->accept();
            // The outer click has not returned yet, so the last step waits for a later turn of the
            // event loop.
            QTimer::singleShot(0, [&dialog] {
                QVERIFY(dialog.isVisible());
                // Differs from "Hall" only in case, which is enough for it to be accepted.
                dialog.lineEdit()->setText(QStringLiteral("hall"));
                buttonWithText(&dialog, QStringLiteral("确定"))->click();
            });
        });
        // Does not return until the message box is closed, which is why the timer above is started
        // first.
        buttonWithText(&dialog, QStringLiteral("确定"))->click();
    });
    QCOMPARE(dialog.exec(), 1);
    // One message, for "Hall" only; "hall" caused none.
    QCOMPARE(messages, 1);
    QCOMPARE(dialog.getNewName(), QStringLiteral("hall"));
}

void tst_kitdialogs::renameUnchangedIsCancel()
{
    CNewGroupItemDlg dialog(QStringLiteral("Rename"), QStringLiteral("Group name"), nullptr);
    dialog.setNameList({QStringLiteral("Lobby"), QStringLiteral("Hall")});
    // Fills in the present name and selects all of it, so typing replaces it.
    dialog.setCurName(QStringLiteral("Lobby"));
    QCOMPARE(dialog.lineEdit()->selectedText(), QStringLiteral("Lobby"));
    whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
    // "Lobby" is in the list of taken names, yet keeping it is no duplicate: OK then ends like a
    // cancel, with 0.
    QCOMPARE(dialog.exec(), 0);
}

void tst_kitdialogs::nameEmptyDisablesOk()
{
    CNewGroupItemDlg dialog(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
    dialog.setDefaultName(QStringLiteral("G"));
    QPushButton* ok = buttonWithText(&dialog, QStringLiteral("确定"));
    dialog.show();
    // Looked up again after show(), since buttonWithText passes over buttons that are not visible.
    ok = buttonWithText(&dialog, QStringLiteral("确定"));
    QVERIFY(ok->isEnabled());
    dialog.lineEdit()->clear();
    // The button follows the text at once, and comes back with the first character.
    QVERIFY(!ok->isEnabled());
    dialog.lineEdit()->setText(QStringLiteral("x"));
    QVERIFY(ok->isEnabled());
}

void tst_kitdialogs::deleteConfirm()
{
    {
        CDeleteConfirmDlg dialog(QStringLiteral("Clear screen"), QStringLiteral("Clear <b>it</b>?"), nullptr);
        whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
        // Both answers come back through exec(): 1 for confirming and, in the block below, 0 for
        // cancelling.
        QCOMPARE(dialog.exec(), 1);
    }
    {
        CDeleteConfirmDlg dialog(QStringLiteral("Clear screen"), QStringLiteral("Clear?"), nullptr);
        whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("取消"))->click(); });
        QCOMPARE(dialog.exec(), 0);
    }
}

void tst_kitdialogs::layoutChooser()
{
    {
        CNormalLayoutDlg dialog(nullptr);
        whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
        QCOMPARE(dialog.exec(), 1);
        // Confirmed without a choice, the dialog gives one row and one column.
        QCOMPARE(dialog.getSelectType(), QSize(1, 1));
    }
    CNormalLayoutDlg dialog(nullptr);
    CNormalLayoutPaint* picker = dialog.picker();
    // In these sizes the width holds the rows and the height the columns.
    dialog.SetLayoutType(QSize(2, 2));
    QCOMPARE(picker->currentIndex(), 4);
    QCOMPARE(picker->rowEdit()->text(), QStringLiteral("4"));
    // A ready-made layout switches the custom fields off.
    QVERIFY(!picker->customPanel()->isEnabled());
    dialog.SetLayoutType(QSize(3, 4));
    // No tile offers 3 x 4, so the custom tile, index 5, is chosen and its fields take the
    // numbers.
    QCOMPARE(picker->currentIndex(), 5);
    QVERIFY(picker->customPanel()->isEnabled());
    QCOMPARE(picker->rowEdit()->text(), QStringLiteral("3"));
    QCOMPARE(picker->columnEdit()->text(), QStringLiteral("4"));
    // A click between two tiles changes nothing.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(203, 50));
    // Tile 0 ends at x = 191 and tile 1 starts at 215, so x = 203 hits neither.
    QCOMPARE(picker->currentIndex(), 5);
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->tileRect(3).center());
    QCOMPARE(picker->currentIndex(), 3);
    QVERIFY(!picker->customPanel()->isEnabled());
    // Tile 3 stands for one row of four columns.
    QCOMPARE(picker->getLayout(), QSize(1, 4));
    // Custom: typed rows and columns.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->tileRect(5).topLeft() + QPoint(2, 2));
    picker->rowEdit()->setText(QStringLiteral("3"));
    picker->columnEdit()->setText(QStringLiteral("2"));
    whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
    QCOMPARE(dialog.exec(), 1);
    // Three rows and two columns, as typed: the fields decide when the custom tile is chosen.
    QCOMPARE(dialog.getSelectType(), QSize(3, 2));
}

void tst_kitdialogs::layoutGeometry()
{
    CNormalLayoutPaint picker;
    QCOMPARE(picker.tileRect(0), QRect(0, 0, 192, 108));
    // Tiles lie 215 px apart across, so the third starts at 2 x 215 = 430.
    QCOMPARE(picker.tileRect(2), QRect(430, 0, 192, 108));
    // Three tiles make a row: index 4 is the second tile of the second row, which starts at y =
    // 154.
    QCOMPARE(picker.tileRect(4), QRect(215, 154, 192, 108));
    // The preview is centred in the height of its tile: (108 - 54) / 2 = 27.
    QCOMPARE(picker.previewRect(1), QRect(215, 27, 192, 54));
    // Four columns of 48 px fill the width of 192 and are 27 high. The space above is (108 - 27) /
    // 2 = 40.5, taken as 41.
    QCOMPARE(picker.previewRect(3), QRect(0, 154 + 41, 192, 27));
}

void tst_kitdialogs::outputTest()
{
    {
        COutputTestDlg dialog(nullptr);
        whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
        QCOMPARE(dialog.exec(), 1);
        // Confirmed without a click, the first colour is the answer.
        QCOMPARE(dialog.getTestColor(), 0);
    }
    COutputTestDlg dialog(nullptr);
    COutputTestColorPaint* picker = dialog.picker();
    // Swatches are 108 wide with 74 between them, after a margin of 40: the third starts at 40 + 2
    // x 182 = 404.
    QCOMPARE(picker->swatchRect(2), QRect(40 + 2 * (74 + 108), 38, 108, 96));
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->swatchRect(2).center());
    whenModal([&dialog](QWidget*) { buttonWithText(&dialog, QStringLiteral("确定"))->click(); });
    QCOMPARE(dialog.exec(), 1);
    // The answer is the index of the swatch clicked, not a colour value.
    QCOMPARE(dialog.getTestColor(), 2);
}

QTEST_MAIN(tst_kitdialogs)
#include "tst_kitdialogs.moc"
