// The kit's edits, buttons, combo boxes and containers.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "cuttexts.h"
#include "globaldef.h"
#include "statewait.h"
#include "ui/cautofittextbutton.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/cborderbutton.h"
#include "ui/ccolorbutton.h"
#include "ui/ceyepasswordedit.h"
#include "ui/cfoldopenbutton.h"
#include "ui/cfontsizecombox.h"
#include "ui/cintvalidator.h"
#include "ui/clineedit.h"
#include "ui/cmainbutton.h"
#include "ui/cresearchedit.h"
#include "ui/cscrollarea.h"
#include "ui/ctabbutton.h"
#include "ui/ctoolbutton.h"
#include "ui/lineedit.h"
#include "ui/listwidget.h"
#include "ui/scrolltext.h"
#include "utils.h"

namespace {
// Types text as key presses; also characters QTest::keyClicks cannot send.
void typeText(QWidget* widget, const QString& text)
{
    // One press and one release go out per character, with key code 0, so the widget can act on
    // nothing but the text the event carries. sendEvent delivers before it returns, which is why
    // the events may live on the stack.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
} // namespace

// The test runner calls the private slots in the order they are declared. A slot whose name ends
// in _data is not a test: it fills the table for the slot named without the suffix, which then
// runs once per row. The tests build their own widgets and so do not depend on widget state left
// by an earlier one.
class tst_kitedits : public QObject
{
    Q_OBJECT
private slots:
    void nameByteLimit();
    void nameKeepsLongStoredText();

    void numberTyping_data();
    void numberTyping();
    void numberSurplusDigitClamps();
    void numberStepping();
    void numberDefaultOnEmpty();

    void passwordCharacters_data();
    void passwordCharacters();
    void passwordErrorLook();
    void searchEdit();
    void intValidator_data();
    void intValidator();

    void toolButtonClickRoads();
    void disabledToolButtonFadesEvenly();
    void checkedButtonsIgnoreClicks();
    void releaseOutsideUnlatches();
    void fitButtonWidth();
    void foldButtonTogglesOnce();
    void borderButtonDisabledLook();
    void borderButtonFitsItsText_data();
    void borderButtonFitsItsText();
    void colourButtonAnyButton();
    void scrollTextMarquee();

    void comboIgnoresWheel();
    void comboPopupDirection_data();
    void comboPopupDirection();
    void fontSizeEditing();
    void scrollAreaWheel();
    void listWidgetReleaseEmitsNoClick();
};

// Drives the 16-byte limit in three ways: one letter too many at the end, a character wider than
// the room left, and an insertion into a full text.
void tst_kitedits::nameByteLimit()
{
    LineEdit edit;
    edit.show();
    edit.setFocus();
    QSignalSpy edited(&edit, &LineEdit::SigTextEdited);
    // Seventeen one-byte letters are typed. Q is the one too many, and the last signal must carry
    // the cut text, not the text as it stood before the cut.
    QTest::keyClicks(&edit, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    QCOMPARE(edit.text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    // The counter is rich text and is compared with its markup, so a change to its colour or tags
    // in the widget has to be repeated here.
    QCOMPARE(edit.counterText(), QStringLiteral("16<font color='gray'>/16<font>"));
    // A two-byte character after fifteen bytes does not fit and is dropped whole.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("ABCDEFGHIJKLMNO"));
    typeText(&edit, QStringLiteral("中"));
    QCOMPARE(edit.text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    // Fifteen bytes plus two would make 17. A result of 15 shows that no part of the character and
    // no replacement for it stayed behind.
    QCOMPARE(localByteLength(edit.text()), 15);
    // The cursor stays where the operator typed.
    edit.setText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    // setText leaves the cursor at the end, so it has to be moved after the text is set, not
    // before.
    edit.setCursorPosition(3);
    // The x makes 17 characters, and the P at the end goes, not the x just typed. The cursor must
    // be at 4, right behind the x. A widget that cuts by setting its text again would leave it at
    // 16 unless it restores the position.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QCOMPARE(edit.text(), QStringLiteral("ABCxDEFGHIJKLMNO"));
    QCOMPARE(edit.cursorPosition(), 4);
}

// Text set from code through setCurText is kept whole, unlike typed text. Twenty letters stay
// twenty, and the counter shows 20 of 16, so a stored name is not shortened merely by being
// displayed.
void tst_kitedits::nameKeepsLongStoredText()
{
    LineEdit edit;
    edit.setCurText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QCOMPARE(edit.text().size(), 20);
    QCOMPARE(edit.counterText(), QStringLiteral("20<font color='gray'>/16<font>"));
}

// The third column is the argument of the last sigTextEdited. It is separate from the shown text
// because the two differ when the number leaves the range.
void tst_kitedits::numberTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("lastReported");
    QTest::newRow("digits") << "42" << "42" << "42";
    // The refused letter does not end the input: the 2 after it still lands, giving 42.
    QTest::newRow("letters refused") << "4a2" << "42" << "42";
    QTest::newRow("leading zeros") << "0042" << "42" << "42";
    // The keys give 1, 15 and 150. The first two lie within 0 to 100 and are reported. 150 stays
    // visible in the edit but is not reported, so 15 remains the last value a listener knows.
    QTest::newRow("out of range reports nothing new") << "150" << "150" << "15";
}

void tst_kitedits::numberTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, lastReported);
    CLineEdit edit;
    // The rows of the table are written for this range. A different upper bound would change the
    // expectation for 150.
    edit.setRange(0, 100);
    edit.show();
    edit.setFocus();
    QSignalSpy reported(&edit, &CLineEdit::sigTextEdited);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), shown);
    // Just the last report is compared, so the number of signals per key is left open here. last()
    // needs at least one report to exist.
    QCOMPARE(reported.last().at(0).toString(), lastReported);
}

// Separates two cases of a number above the range: one that still fits the character limit is left
// standing for further editing, while a digit beyond that limit brings the value back into range.
void tst_kitedits::numberSurplusDigitClamps()
{
    CLineEdit edit;
    // Two characters are allowed although the maximum, 8, has one. That gap is what lets 12 be
    // typed at all, and makes the 3 a surplus digit.
    edit.setCharLen(2);
    edit.setRange(1, 8);
    edit.show();
    edit.setFocus();
    QSignalSpy reported(&edit, &CLineEdit::sigTextEdited);
    QTest::keyClicks(&edit, QStringLiteral("1"));
    QCOMPARE(reported.count(), 1);
    QTest::keyClicks(&edit, QStringLiteral("2"));
    QCOMPARE(edit.text(), QStringLiteral("12"));
    // 12 is shown but lies above 8, so the count stays at the one report made for the 1.
    QCOMPARE(reported.count(), 1);
    QTest::keyClicks(&edit, QStringLiteral("3"));
    QCOMPARE(edit.text(), QStringLiteral("8"));
    // The surplus digit yields two reports, both carrying 8. A listener to sigTextEdited must
    // therefore cope with the same value arriving twice for one key.
    QCOMPARE(reported.count(), 3);
    QCOMPARE(reported.at(1).at(0).toString(), QStringLiteral("8"));
    QCOMPARE(reported.at(2).at(0).toString(), QStringLiteral("8"));
}

// Checks the Up and Down keys at both ends of the range and once in between. At an end the value
// stays put and does not wrap round.
void tst_kitedits::numberStepping()
{
    CLineEdit edit;
    edit.setRange(1, 100);
    // Stepping by key is switched on explicitly, so this test says nothing about the edit's
    // behaviour without the call.
    edit.setKeyEnabled(true);
    edit.show();
    edit.setFocus();
    // Qt gives keyboard focus to widgets of the active window. Activation can take a while to
    // arrive, hence the wait before the first key.
    QApplication::setActiveWindow(&edit);
    QTRY_VERIFY_WITH_TIMEOUT(edit.hasFocus(), kStateWaitMs);
    edit.setText(QStringLiteral("100"));
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("100"));
    edit.setText(QStringLiteral("1"));
    QTest::keyClick(&edit, Qt::Key_Down);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    edit.setText(QStringLiteral("5"));
    // The spy is made after the last setText, so what it records comes from the Up key: 5 becomes
    // 6, and 6 is reported.
    QSignalSpy reported(&edit, &CLineEdit::sigTextEdited);
    QTest::keyClick(&edit, Qt::Key_Up);
    QCOMPARE(edit.text(), QStringLiteral("6"));
    QCOMPARE(reported.last().at(0).toString(), QStringLiteral("6"));
}

// An edit left empty takes its default value when it loses the focus, and reports it as if it had
// been typed.
void tst_kitedits::numberDefaultOnEmpty()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new CLineEdit(&window);
    // This second edit exists to take the focus away. Without another widget that accepts focus,
    // leaving the number edit could not be played out.
    auto* other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->setRange(1, 10);
    edit->setDefaultValue(1);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), kStateWaitMs);
    // The edit first holds a valid 5 and is then emptied, so the 1 that appears later must be the
    // default and not the previous value brought back.
    edit->setText(QStringLiteral("5"));
    edit->clear();
    // Both spies start after the text was set and cleared, so they count what losing the focus
    // causes and nothing from the setup.
    QSignalSpy reported(edit, &CLineEdit::sigTextEdited);
    QSignalSpy finished(edit, &CLineEdit::sigEditingFinished);
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!edit->hasFocus(), kStateWaitMs);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    // Exactly two value reports are expected on leaving. The finished signal is held to a lower
    // bound instead, so further repeats of it do not fail the test.
    QCOMPARE(reported.count(), 2);
    QVERIFY(finished.count() >= 1);
}

// The second column is what getPsw returns after typing. A refused character is skipped without
// stopping the input, so the letters on both sides of it are kept.
void tst_kitedits::passwordCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters and digits") << "Abc123" << "Abc123";
    QTest::newRow("space") << "ab c" << "abc";
    QTest::newRow("dot") << "a.b" << "ab";
    QTest::newRow("chinese") << "a中b" << "ab";
    // Nineteen letters are typed and the first sixteen stay.
    QTest::newRow("byte limit") << "ABCDEFGHIJKLMNOPQRS" << "ABCDEFGHIJKLMNOP";
}

void tst_kitedits::passwordCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CEyePasswordEdit edit;
    edit.show();
    edit.lineEdit()->setFocus();
    // The keys go to the inner line edit, since that is the widget with the focus. typeText is
    // used because one row contains a Chinese character.
    typeText(edit.lineEdit(), typed);
    QCOMPARE(edit.getPsw(), kept);
    QCOMPARE(edit.lineEdit()->echoMode(), QLineEdit::Password);
    // One click on the eye button reveals the text. The masked mode is checked first, so the
    // change is known to come from the click.
    edit.eyeButton()->click();
    QCOMPARE(edit.lineEdit()->echoMode(), QLineEdit::Normal);
}

// Follows the look through the object name of the frame: normal at first, error after
// SetCurBkgType, and normal again as soon as the inner edit gets the focus.
void tst_kitedits::passwordErrorLook()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new CEyePasswordEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus is parked in the other edit first. If the password edit already held it, the later
    // setFocus would change nothing and no SigFocusIn would come.
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), kStateWaitMs);
    QCOMPARE(edit->frame()->objectName(), QStringLiteral("framePassword_transparent"));
    edit->SetCurBkgType(true, true);
    QCOMPARE(edit->frame()->objectName(), QStringLiteral("framePasswordError_transparent"));
    QSignalSpy focusIn(edit, &CEyePasswordEdit::SigFocusIn);
    edit->lineEdit()->setFocus();
    // The signal must come exactly once for the focus change. The same event also has to take the
    // error name off the frame, with no further call from the page.
    QTRY_COMPARE_WITH_TIMEOUT(focusIn.count(), 1, kStateWaitMs);
    QCOMPARE(edit->frame()->objectName(), QStringLiteral("framePassword_transparent"));
}

// Walks the search edit through one round: focus shows the clear button, Return reports the text
// and hides the button, focus shows it again, and a click on it empties the text.
void tst_kitedits::searchEdit()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new CResearchEdit(&window);
    layout->addWidget(search);
    window.show();
    QApplication::setActiveWindow(&window);
    search->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(search->hasFocus(), kStateWaitMs);
    // The edit is still empty here, so the button depends on the focus and not on there being text
    // to clear.
    QVERIFY(search->clearButton()->isVisible());
    QTest::keyClicks(search, QStringLiteral("gate"));
    // The spy is set up after typing. The one signal it sees therefore comes from Return and
    // carries the whole text, not one letter of it.
    QSignalSpy finished(search, &CResearchEdit::sigEditFinish);
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("gate"));
    QTRY_VERIFY_WITH_TIMEOUT(!search->clearButton()->isVisible(), kStateWaitMs);
    // The focus has to be given again after Return to bring the button back. The click below needs
    // it visible.
    search->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(search->clearButton()->isVisible(), kStateWaitMs);
    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    QVERIFY(search->text().isEmpty());
}

// The last column is the input after validation, because the validator may rewrite it. States are
// held as int, which the table can store and print without registering the enum.
void tst_kitedits::intValidator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("after");
    // Empty text is Intermediate and not Invalid, so a field can be emptied on the way to a new
    // number.
    QTest::newRow("empty") << "" << int(QValidator::Intermediate) << "";
    QTest::newRow("text") << "x1" << int(QValidator::Invalid) << "x1";
    // A number outside the range is accepted by being changed: with the range 1 to 10, -3 becomes
    // 1 and 99 becomes 10. Text that is no number is refused and left as it was.
    QTest::newRow("below") << "-3" << int(QValidator::Acceptable) << "1";
    QTest::newRow("above") << "99" << int(QValidator::Acceptable) << "10";
    QTest::newRow("inside") << "7" << int(QValidator::Acceptable) << "7";
}

void tst_kitedits::intValidator()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, after);
    CIntValidator validator(1, 10);
    int pos = 0;
    // validate takes both arguments by reference. QFETCH made input a local copy, so rewriting it
    // does not touch the table.
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, after);
}

// Three roads through the button: a press dragged off it, a plain click, and a click while it is
// disabled. The counts add up across them, so the order of the steps matters.
void tst_kitedits::toolButtonClickRoads()
{
    CToolButton button;
    button.resize(40, 40);
    button.show();
    QSignalSpy pressed(&button, &QPushButton::pressed);
    QSignalSpy released(&button, &QPushButton::released);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(button.state(), e_toolDown);
    // The button is 40 by 40, so the point (100, 100) lies outside it.
    QTest::mouseMove(&button, QPoint(100, 100));
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(pressed.count(), 1);
    // Letting go outside still emits released, so a listener that acts between pressed and
    // released gets its end. It emits no clicked, and the state returns to normal.
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(button.state(), e_toolNormal);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // One press came from the dragged road and one from the click. A total of 2 shows that the
    // disabled button added none.
    QCOMPARE(pressed.count(), 2);
}

// A disabled tool button fades as one picture. Faded stroke by stroke (as
// the icon is drawn), the crossings of a grid icon came out brighter than
// its lines, and icons of many strokes looked enabled beside a greyed icon
// of one glyph.
void tst_kitedits::disabledToolButtonFadesEvenly()
{
    // The background is black so that fading is plain arithmetic: a pixel ends up at its own
    // brightness times the opacity. A line of 200 drawn at half opacity would read 100.
    QWidget back;
    QPalette black = back.palette();
    black.setColor(QPalette::Window, Qt::black);
    back.setPalette(black);
    back.setAutoFillBackground(true);
    back.resize(32, 32);
    auto* button = new CToolButton(&back);
    button->setFixedSize(32, 32);
    button->setIconPath(QStringLiteral(":/res/res/image/scrntool/splitline.svg"));
    button->setImageStyle();
    // Draws the whole parent into an image and returns the highest red value in it. The maximum is
    // the right measure because overlapping strokes faded one by one show up as the brightest
    // points, which an average would hide.
    const auto brightest = [&back] {
        const QImage face = back.grab().toImage();
        int red = 0;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x)
                red = qMax(red, qRed(face.pixel(x, y)));
        }
        return red;
    };
    const int lit = brightest();
    // A guard for the comparison below: if the icon did not load, both readings would be 0 and
    // would agree without testing anything.
    QVERIFY2(lit > 150, qPrintable(QString::number(lit))); // the grid's lines
    button->setEnabled(false);
    const int faded = brightest();
    // Two steps of 255 are allowed for rounding when colours are blended. The opacity is read from
    // the class, so changing it there needs no change here.
    QVERIFY2(qAbs(faded - qRound(lit * CToolButton::kDisabledOpacity)) <= 2,
             qPrintable(QStringLiteral("%1 for lines of %2").arg(faded).arg(lit)));
}

// A button that is already checked ignores another click: it stays checked and emits nothing. The
// same holds for three classes, which are run through one loop.
void tst_kitedits::checkedButtonsIgnoreClicks()
{
    CMainButton main;
    CTabButton tab;
    CAutoFitTextButton fit(nullptr, true);
    // The casts give the list a single element type. Pointers of three different classes would not
    // let the compiler deduce one.
    for (QPushButton* button : {static_cast<QPushButton*>(&main), static_cast<QPushButton*>(&tab),
                                static_cast<QPushButton*>(&fit)}) {
        button->resize(80, 30);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button->isChecked());
        // The second click leaves the count at 1. A plain checkable button would have gone back to
        // unchecked and emitted again.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(button->isChecked());
    }
}

// These buttons become checked on the press, before any release. Dragging off must undo that, or a
// button would stay lit for a click that never happened.
void tst_kitedits::releaseOutsideUnlatches()
{
    CMainButton main;
    CTabButton tab;
    CAutoFitTextButton fit(nullptr, true);
    for (QPushButton* button : {static_cast<QPushButton*>(&main), static_cast<QPushButton*>(&tab),
                                static_cast<QPushButton*>(&fit)}) {
        button->resize(80, 30);
        button->show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QSignalSpy released(button, &QPushButton::released);
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(button->isChecked());
        // The event is built by hand so that it states the left button as held. Its x of 200 lies
        // outside the width of 80.
        QMouseEvent out(QEvent::MouseMove, QPointF(200, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &out);
        QVERIFY(!button->isChecked());
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(!button->isChecked());
        QCOMPARE(clicked.count(), 0);
        // As with the tool button, a release outside still emits released but not clicked.
        QCOMPARE(released.count(), 1);
        // The next press latches again.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(button->isChecked());
        QCOMPARE(clicked.count(), 1);
    }
}

// setText sizes the button and returns its width: the text plus 40 for a short name, and 182 at
// most for a long one, whose text is then shortened.
void tst_kitedits::fitButtonWidth()
{
    // The global is set before any text is measured, because the 40 and the 182 below are the
    // figures expected at this value.
    g_dpi = 1.0f;
    CAutoFitTextButton button(nullptr, true);
    const int shortWidth = button.setText(QStringLiteral("Hall"));
    // The text width is measured here with the application font instead of being written down, so
    // the check does not depend on the font installed.
    QCOMPARE(shortWidth, QFontMetrics(QApplication::font()).boundingRect(QStringLiteral("Hall")).width() + 40);
    const QString longName = QStringLiteral("Control room main wall, north side, second floor, east");
    QCOMPARE(button.setText(longName), 182);
    QCOMPARE(button.width(), 182);
    // U+2026 is the ellipsis. text() gives back the shortened text, so a caller who needs the full
    // name has to keep it elsewhere.
    QVERIFY(button.text().endsWith(QChar(0x2026)));
}

// One click must turn the button over once. If it were toggled twice, by its own mouse handling
// and by that of the base class, it would end unchecked after the first click.
void tst_kitedits::foldButtonTogglesOnce()
{
    CFoldOpenButton button;
    button.resize(48, 16);
    button.show();
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    QCOMPARE(clicked.count(), 1);
    // The button must not remain pressed after the release, whatever its checked state.
    QVERIFY(!button.isDown());
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isChecked());
    QCOMPARE(clicked.count(), 2);
}

// Being disabled outranks the red style: both the icon and the colour change although setRedStyle
// is still in force.
void tst_kitedits::borderButtonDisabledLook()
{
    CBorderButton button;
    // The path is a prefix. The button appends normal.svg or disable.svg to it by state, so files
    // with those endings must exist for an icon given this way.
    button.setIconPath(QStringLiteral(":/res/res/image/syssetting/add_"));
    button.setRedStyle();
    QCOMPARE(button.currentIconPath(), QStringLiteral(":/res/res/image/syssetting/add_normal.svg"));
    QCOMPARE(button.currentColor(), QColor(218, 40, 40));
    button.setEnabled(false);
    QCOMPARE(button.currentIconPath(), QStringLiteral(":/res/res/image/syssetting/add_disable.svg"));
    QCOMPARE(button.currentColor(), QColor(69, 71, 77));
}

// A button given a least width keeps it while its icon and text fit, and
// widens to them otherwise (English texts are longer), also when its text
// or font changes later.
void tst_kitedits::borderButtonFitsItsText_data()
{
    // The same action stands in two languages against the same least width, 72 or 100 pixels. The
    // last column says whether the text is expected to need more.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("leastWidth");
    QTest::addColumn<bool>("widens");
    QTest::newRow("Chinese import") << QStringLiteral("导入") << 72 << false;
    QTest::newRow("English import") << QStringLiteral("Import") << 72 << true;
    QTest::newRow("Chinese batch delete") << QStringLiteral("批量删除") << 100 << false;
    QTest::newRow("English batch delete") << QStringLiteral("Batch delete") << 100 << true;
}

void tst_kitedits::borderButtonFitsItsText()
{
    QFETCH(QString, text);
    QFETCH(int, leastWidth);
    QFETCH(bool, widens);
    // The expected widening follows from the metrics of this font at this size. With another font
    // the short texts could need more room, or the long ones less.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12); // the program's font
    QWidget page;
    auto* button = new CBorderButton(&page);
    button->setFont(font);
    button->setIconPath(QStringLiteral(":/res/res/image/syssetting/import_"));
    button->setBtnText(text);
    button->setLeastWidth(leastWidth);
    // An empty list is the pass. The entries are joined into the message so that a failure names
    // what was cut.
    QVERIFY2(cutTexts(&page).isEmpty(), qPrintable(cutTexts(&page).join(QStringLiteral("; "))));
    QCOMPARE(button->width() > leastWidth, widens);
    // The width is the larger of the two values and nothing more. If 60 were needed with a least
    // width of 72, it would be 72; if 85 were needed, 85.
    QCOMPARE(button->width(), qMax(leastWidth, button->fitWidth()));

    // Neither the doubled text nor the larger font is followed by another setLeastWidth, so the
    // button has to fit itself again on both changes.
    button->setBtnText(text + text);
    QVERIFY2(cutTexts(&page).isEmpty(), qPrintable(cutTexts(&page).join(QStringLiteral("; "))));
    font.setPixelSize(20);
    button->setFont(font);
    QVERIFY2(cutTexts(&page).isEmpty(), qPrintable(cutTexts(&page).join(QStringLiteral("; "))));
    // With no text the button goes back to the least width. Widening is therefore not lasting, and
    // the least width is remembered separately from the current one.
    button->setBtnText(QString());
    QCOMPARE(button->width(), leastWidth);
}

// Right and left both count as a click on this button, whereas a QPushButton reacts to the left
// one.
void tst_kitedits::colourButtonAnyButton()
{
    CColorButton button;
    button.resize(30, 20);
    button.show();
    QSignalSpy clicked(&button, &CColorButton::clicked);
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 2);
}

// Text that fits stays still under the pointer, and longer text runs until the pointer leaves. The
// end of the test covers setting an empty text and shrinking the widget to its text.
void tst_kitedits::scrollTextMarquee()
{
    ScrollText fits(200, 20, nullptr, QStringLiteral("Cam"), false);
    fits.show();
    // Enter and leave are sent as events, so the test does not depend on where the real pointer
    // is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&fits, &enter);
    QVERIFY(!fits.isScrolling());

    ScrollText longText(60, 20, nullptr, QStringLiteral("Entrance hall camera north"), false);
    longText.show();
    QApplication::sendEvent(&longText, &enter);
    QVERIFY(longText.isScrolling());
    // The position moves with time, so the test waits for it to pass 2 instead of expecting an
    // exact value.
    QTRY_VERIFY_WITH_TIMEOUT(longText.scrollPos() > 2, kStateWaitMs);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&longText, &leave);
    QVERIFY(!longText.isScrolling());
    // Leaving also puts the text back to its start, so a long name is readable from its first
    // letter again.
    QCOMPARE(longText.scrollPos(), 0);
    // An empty text is ignored and the old one stays, so this call cannot be used to blank the
    // widget.
    longText.SetText(QString(), false);
    QCOMPARE(longText.text(), QStringLiteral("Entrance hall camera north"));
    // With the last argument true the widget takes the width of its text, and the 200 passed in
    // does not hold.
    ScrollText shrink(200, 20, nullptr, QStringLiteral("Cam"), true);
    QCOMPARE(shrink.width(), shrink.fontMetrics().horizontalAdvance(QStringLiteral("Cam")));
}

// A wheel turn over the combo box must neither change the choice nor scroll the page around it.
void tst_kitedits::comboIgnoresWheel()
{
    QScrollArea area;
    auto* content = new QWidget;
    // The content is ten times as high as the area. Without room to scroll, a scroll bar standing
    // at 0 would prove nothing.
    content->setFixedSize(300, 2000);
    auto* combo = new CBanWheelComboBox(content);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The middle entry is chosen, so a step in either direction would show.
    combo->setCurrentIndex(1);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt passes a wheel event that a widget ignores on to its parent. The bar staying at 0
    // therefore shows that the combo box swallows the event instead of merely ignoring it.
    QApplication::sendEvent(combo, &wheel);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
}

// A threshold of 0 leaves the popup opening downwards. Above 0, a popup taller than the threshold
// opens upwards: three entries exceed 20 pixels but not 2000. The second column forces upwards
// without a threshold.
void tst_kitedits::comboPopupDirection_data()
{
    QTest::addColumn<int>("showHeight");
    QTest::addColumn<bool>("alwaysUp");
    QTest::addColumn<bool>("opensUp");
    QTest::newRow("no threshold") << 0 << false << false;
    QTest::newRow("taller than threshold") << 20 << false << true;
    QTest::newRow("threshold not reached") << 2000 << false << false;
    QTest::newRow("page-size chooser") << 0 << true << true;
}

void tst_kitedits::comboPopupDirection()
{
    QFETCH(int, showHeight);
    QFETCH(bool, alwaysUp);
    QFETCH(bool, opensUp);
    QWidget window;
    window.resize(400, 600);
    auto* combo = new CBanWheelComboBox(&window);
    combo->setGeometry(50, 300, 150, 30);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setComboboxShowHeight(showHeight);
    combo->SetShowDirectionUp(alwaysUp);
    window.show();
    // The popup is placed in screen coordinates, so the window must be on screen before positions
    // are compared.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo->showPopup();
    // The list view sits inside a popup frame of its own, and it is that frame which is placed, so
    // its geometry is what gets compared.
    QWidget* frame = combo->view()->parentWidget();
    QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), kStateWaitMs);
    const QPoint corner = combo->mapToGlobal(QPoint(0, 0));
    if (opensUp) {
        // bottom() of a QRect is its last row, hence the + 1. With the combo box at y 500, the
        // frame ends on row 498 and row 499 stays free between them.
        QCOMPARE(frame->geometry().bottom() + 1, corner.y() - 1);
    } else {
        // Downwards there is no gap: with the combo box at y 500 and 30 high, the frame starts at
        // 530.
        QCOMPARE(frame->y(), corner.y() + combo->height());
    }
    QCOMPARE(frame->x(), corner.x());
    combo->hidePopup();
}

// A size can be typed that is not picked from the list. It is taken over when the edit loses the
// focus, and sizes set from code are held between 8 and 256.
void tst_kitedits::fontSizeEditing()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new CFontSizeCombox(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(combo);
    layout->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    QCOMPARE(combo->getCurSize(), 128);
    QSignalSpy changed(combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    combo->lineEdit()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(combo->lineEdit()->hasFocus(), kStateWaitMs);
    // Selecting the old text makes the typed digits replace the 128 instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("100"));
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!combo->lineEdit()->hasFocus(), kStateWaitMs);
    QCOMPARE(combo->getCurSize(), 100);
    QVERIFY(changed.count() >= 1);
    // The typed size is reported with index -1, meaning no entry of the list. A listener has to
    // read getCurSize and must not look the size up by the index.
    QCOMPARE(changed.last().at(0).toInt(), -1);
    combo->setCurSize(300);
    QCOMPARE(combo->getCurSize(), 256);
    combo->setCurSize(2);
    QCOMPARE(combo->getCurSize(), 8);
}

// Shift turns the wheel sideways, Control stops it, and without a modifier it scrolls down. The
// bars keep their values between the steps, so the order of the calls matters.
void tst_kitedits::scrollAreaWheel()
{
    CScrollArea area;
    auto* content = new QWidget;
    // Larger than the area in both directions, so either bar has room to move.
    content->setFixedSize(2000, 2000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    auto wheel = [&area](Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(5, 5), area.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        // The event goes to the viewport, the child that receives the wheel in a scroll area.
        QApplication::sendEvent(area.viewport(), &event);
    };
    wheel(Qt::ShiftModifier);
    // One notch is a delta of 120, and the bar moves by just that many pixels.
    QCOMPARE(area.horizontalScrollBar()->value(), 120);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    wheel(Qt::ControlModifier);
    // The 120 is left over from the Shift step. Control must add nothing to it and must not move
    // the other bar.
    QCOMPARE(area.horizontalScrollBar()->value(), 120);
    QCOMPARE(area.verticalScrollBar()->value(), 0);
    wheel(Qt::NoModifier);
    QCOMPARE(area.verticalScrollBar()->value(), 120);
}

// The click selects the row, yet the clicked signal stays silent. Code that uses this list has to
// listen for something other than clicked.
void tst_kitedits::listWidgetReleaseEmitsNoClick()
{
    ListWidget list;
    list.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    list.resize(200, 200);
    list.show();
    QSignalSpy clicked(&list, &QListWidget::clicked);
    // visualItemRect is given in viewport coordinates, which is why the click goes to the viewport
    // and not to the list itself.
    const QPoint second = list.visualItemRect(list.item(1)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(list.currentRow(), 1);
}

// Supplies main with a QApplication, which the widgets need. The class is declared in a .cpp, so
// the moc file has to be included after it.
QTEST_MAIN(tst_kitedits)
#include "tst_kitedits.moc"
