// The application style sheet on widgets that have no look of their own:
// check marks and scroll bars stay readable on the dark pages, and a
// dialog's button that Enter presses shows it.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "statewait.h"
#include "ui/ctoolbutton.h"

namespace {

QImage grabOf(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of a rectangle of the picture that are near white, and that are the
// blue of a set mark (blue clearly above red and green).
struct Counts
{
    int white = 0;
    int blue = 0;
};

Counts countIn(const QImage& image, const QRect& rect)
{
    Counts counts;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            if (c.red() > 220 && c.green() > 220 && c.blue() > 220)
                ++counts.white;
            if (c.blue() > 180 && c.blue() > c.red() + 80 && c.blue() > c.green() + 40)
                ++counts.blue;
        }
    }
    return counts;
}

QRect indicatorRect(QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(element, &option, button);
}

// Whether the button is drawn with an outline: the middle of its left edge
// stands out from its face just inside.
bool outlined(QPushButton* button)
{
    const QImage image = grabOf(button);
    const int y = image.height() / 2;
    const QColor edge = image.pixelColor(0, y);
    const QColor face = image.pixelColor(4, y);
    return qAbs(qGray(edge.rgb()) - qGray(face.rgb())) > 60;
}

// The dialog's push buttons not hidden (the frame's close button, drawn by hand
// and never the default, left out).
QList<QPushButton*> shownButtons(QWidget* dialog)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (!button->isHidden() && !qobject_cast<CToolButton*>(button))
            buttons << button;
    }
    return buttons;
}

} // namespace

class tst_stylesheetlook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void marksShowTheirState_data();
    void marksShowTheirState();
    void scrollBarsAreDark();
    void enterPressesTheOutlinedButton_data();
    void enterPressesTheOutlinedButton();
};

void tst_stylesheetlook::initTestCase()
{
    QFile qss(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

// A set mark shows the blue of the table check columns and an unset one none;
// neither is a white box.
void tst_stylesheetlook::marksShowTheirState_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    for (bool radio : {false, true}) {
        const char* kind = radio ? "radio button" : "check box";
        QTest::newRow(qPrintable(QStringLiteral("%1 set").arg(kind))) << radio << true << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 unset").arg(kind))) << radio << false << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 unset, disabled").arg(kind))) << radio << false << false;
    }
}

void tst_stylesheetlook::marksShowTheirState()
{
    QFETCH(bool, radio);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QWidget page;
    page.setStyleSheet(QStringLiteral("background: rgb(33, 35, 38);"));
    page.resize(200, 60);
    QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Preview"), &page))
                                    : new QCheckBox(QStringLiteral("Preview"), &page);
    button->move(10, 10);
    button->adjustSize();
    button->setChecked(checked);
    button->setEnabled(enabled);
    page.show();
    const QRect mark = indicatorRect(button, radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator);
    QVERIFY(!mark.isEmpty());
    const Counts counts = countIn(grabOf(button), mark);
    QCOMPARE(counts.white, 0);
    if (checked)
        QVERIFY2(counts.blue >= 10, qPrintable(QString::number(counts.blue)));
    else
        QCOMPARE(counts.blue, 0);
}

// A list that scrolls shows a dark bar without white arrow buttons.
void tst_stylesheetlook::scrollBarsAreDark()
{
    QListWidget list;
    for (int i = 0; i < 100; ++i)
        list.addItem(QStringLiteral("row %1").arg(i));
    list.resize(200, 200);
    list.show();
    QScrollBar* bar = list.verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kStateWaitMs);
    const Counts counts = countIn(grabOf(bar), bar->rect());
    QCOMPARE(counts.white, 0);
    QVERIFY(bar->width() <= 10);
}

void tst_stylesheetlook::enterPressesTheOutlinedButton_data()
{
    QTest::addColumn<bool>("message"); // a message box, else a question (the "Clear screen" one)
    QTest::addColumn<bool>("noDefault"); // no button takes Enter: OK off, Cancel no auto-default
    QTest::addColumn<int>("tabs");      // Tab presses after it opened
    QTest::addColumn<QString>("outlinedText"); // the button outlined, empty: none
    QTest::addColumn<int>("closedWith"); // the dialog's result after Enter, -1: still open
    QTest::newRow("question, as it opened") << false << false << 0 << QStringLiteral("取消") << 0;
    QTest::newRow("question, after Tab") << false << false << 1 << QStringLiteral("确定") << 1;
    QTest::newRow("question taking no Enter") << false << true << 0 << QString() << -1;
    QTest::newRow("message box") << true << false << 0 << QStringLiteral("退出") << 1;
}

// A dialog that opens shows which button Enter presses, by an outline, and
// Enter presses that one (the question's Cancel as it opens: nothing is
// cleared); one whose buttons take no Enter outlines none and stays open.
void tst_stylesheetlook::enterPressesTheOutlinedButton()
{
    QFETCH(bool, message);
    QFETCH(bool, noDefault);
    QFETCH(int, tabs);
    QFETCH(QString, outlinedText);
    QFETCH(int, closedWith);
    std::unique_ptr<CCustomDialog> dialog;
    if (message)
        dialog = std::make_unique<CMessageDialog>(QStringLiteral("清空屏幕失败"), nullptr, e_warning);
    else
        dialog = std::make_unique<CDeleteConfirmDlg>(QStringLiteral("清空屏幕"), QStringLiteral("是否清空当前屏幕?"));
    if (noDefault) {
        for (QPushButton* button : shownButtons(dialog.get())) {
            button->setAutoDefault(false);
            button->setEnabled(button->text() != QStringLiteral("确定"));
        }
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList outlinedTexts;
    for (QPushButton* button : shownButtons(dialog.get())) {
        if (outlined(button))
            outlinedTexts << button->text();
    }
    QCOMPARE(outlinedTexts, outlinedText.isEmpty() ? QStringList() : QStringList{outlinedText});
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused && dialog->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Return);
    if (closedWith < 0) {
        QVERIFY(dialog->isVisible());
    } else {
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), closedWith);
    }
}

QTEST_MAIN(tst_stylesheetlook)
#include "tst_stylesheetlook.moc"
