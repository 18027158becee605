// The application style sheet on widgets that have no look of their own:
// check marks and scroll bars stay readable on the dark pages.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

#include "statewait.h"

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

} // namespace

class tst_stylesheetlook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void marksShowTheirState_data();
    void marksShowTheirState();
    void scrollBarsAreDark();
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

QTEST_MAIN(tst_stylesheetlook)
#include "tst_stylesheetlook.moc"
