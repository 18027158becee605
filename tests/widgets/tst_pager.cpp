/*
 * Checks which page numbers the paging bar shows, which one is checked and what it reports as the
 * user steps, clicks and changes the page size. Each test gives UpdatePageBtns() a row count and a
 * page size, clicks the bar's own buttons and compares buttonsText(), where brackets mark the
 * checked page. The current page lives in the bar and survives a rebuild as long as it still
 * exists. SigClickPageBtn must name that same page and stay silent when a click changes nothing.
 * The last test needs the program's style sheet and font, which it sets for the whole application
 * and then puts back.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "cuttexts.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "ui/cbanwheelcombobox.h"

// The paging bar's window over the pages, driven by its own buttons.
class TestPager : public QObject
{
    Q_OBJECT

private:
    static void clickNumber(BtnPageListWidget& bar, const QString& text)
    {
        for (QPushButton* button : bar.pageButtons()) {
            // The whole text has to match, so looking for "1" does not hit "10". The search ends
            // after one click, which keeps each step to a single action.
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no button ") + text));
    }

private slots:
    // Steps: N next, P previous, a number clicks that button.
    void window_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("bars");
        // 200 rows at 20 a page make 10 pages. Next slides the run by one and keeps the check in
        // its place, until the run reaches the last seven pages, 4 to 10. From there the buttons
        // stay and only the check moves; at page 10 a further step changes nothing.
        QTest::newRow("worked example, forward")
            << 200 << QStringList{"N", "N", "N", "N", "N", "N", "N", "N", "N", "N"}
            << QStringList{"[2] 3 4 5 6 ... 10", "[3] 4 5 6 7 ... 10", "[4] 5 6 7 8 9 10", "4 [5] 6 7 8 9 10",
                           "4 5 [6] 7 8 9 10", "4 5 6 [7] 8 9 10", "4 5 6 7 [8] 9 10", "4 5 6 7 8 [9] 10",
                           "4 5 6 7 8 9 [10]", "4 5 6 7 8 9 [10]"};
        // Clicking 10 only moves the check, so the bar still shows 1 to 5. The first step back
        // lays out the last seven pages around 9, and the run slides again once the check leaves
        // page 4.
        QTest::newRow("worked example, back from the end")
            << 200 << QStringList{"10", "P", "P", "P", "P", "P", "P", "P", "P", "P", "P"}
            << QStringList{"1 2 3 4 5 ... [10]", "4 5 6 7 8 [9] 10", "4 5 6 7 [8] 9 10", "4 5 6 [7] 8 9 10",
                           "4 5 [6] 7 8 9 10", "4 [5] 6 7 8 9 10", "[4] 5 6 7 8 9 10", "[3] 4 5 6 7 ... 10",
                           "[2] 3 4 5 6 ... 10", "[1] 2 3 4 5 ... 10", "[1] 2 3 4 5 ... 10"};
        // A click on 3 leaves the run at 1 to 5. The next step slides it to 2 to 6, so the check
        // stays on the third button.
        QTest::newRow("click then next")
            << 200 << QStringList{"3", "N"} << QStringList{"1 2 [3] 4 5 ... 10", "2 3 [4] 5 6 ... 10"};
        // With 8 pages the last seven start at 8 - 6 = 2, so the first step already reaches them
        // and the dots disappear.
        QTest::newRow("eight pages")
            << 160 << QStringList{"N", "N", "N", "N", "N", "N", "N", "P"}
            << QStringList{"[2] 3 4 5 6 7 8", "2 [3] 4 5 6 7 8", "2 3 [4] 5 6 7 8", "2 3 4 [5] 6 7 8",
                           "2 3 4 5 [6] 7 8", "2 3 4 5 6 [7] 8", "2 3 4 5 6 7 [8]", "2 3 4 5 6 [7] 8"};
        QTest::newRow("eight pages, back to the start")
            << 160 << QStringList{"N", "P"} << QStringList{"[2] 3 4 5 6 7 8", "[1] 2 3 4 5 ... 8"};
        // Seven pages fit without dots, so the run never slides.
        QTest::newRow("seven pages without dots")
            << 140 << QStringList{"N"} << QStringList{"1 [2] 3 4 5 6 7"};
        QTest::newRow("checked button and dots do nothing")
            << 200 << QStringList{"1", "..."} << QStringList{"[1] 2 3 4 5 ... 10", "[1] 2 3 4 5 ... 10"};
    }
    void window()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, bars);
        BtnPageListWidget bar(nullptr, false);
        bar.UpdatePageBtns(rows, 20);
        QSignalSpy clicked(&bar, &BtnPageListWidget::SigClickPageBtn);
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps.at(i);
            if (step == QLatin1String("N")) {
                QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
            } else if (step == QLatin1String("P")) {
                QTest::mouseClick(bar.preButton(), Qt::LeftButton);
            } else {
                clickNumber(bar, step);
            }
            QCOMPARE(bar.buttonsText(), bars.at(i));
            // The checked button and the reported page always agree.
            if (!clicked.isEmpty()) {
                QCOMPARE(clicked.last().at(0).toInt(), bar.GetCurPage());
            }
            QVERIFY(bar.buttonsText().contains(QStringLiteral("[%1]").arg(bar.GetCurPage())));
        }
    }

    void edgesEmitNothing()
    {
        BtnPageListWidget bar(nullptr, false);
        bar.UpdatePageBtns(200, 20);
        QSignalSpy clicked(&bar, &BtnPageListWidget::SigClickPageBtn);
        // Page 1 is current, so going back, clicking 1 and clicking the dots are all without
        // effect. The click on 10 gives the only signal, and going forward from the last page adds
        // none.
        QTest::mouseClick(bar.preButton(), Qt::LeftButton);
        clickNumber(bar, QStringLiteral("1"));
        clickNumber(bar, QStringLiteral("..."));
        clickNumber(bar, QStringLiteral("10"));
        QCOMPARE(clicked.count(), 1);
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    // A rebuild lays the buttons around the current page, so the checked
    // button never is "..." and the arrows step by one page.
    void rebuildKeepsTheCurrentPageChecked_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("afterNext");
        QTest::addColumn<QString>("afterPrevious");
        // Page 3 is among the first five, so the rebuilt bar starts at 1. Pages 6 and 9 are among
        // the last seven and get the bar from 4 to 10.
        QTest::newRow("page 3") << 3 << "1 2 [3] 4 5 ... 10" << "2 3 [4] 5 6 ... 10" << "1 [2] 3 4 5 ... 10";
        QTest::newRow("page 6") << 6 << "4 5 [6] 7 8 9 10" << "4 5 6 [7] 8 9 10" << "4 [5] 6 7 8 9 10";
        QTest::newRow("page 9") << 9 << "4 5 6 7 8 [9] 10" << "4 5 6 7 8 9 [10]" << "4 5 6 7 [8] 9 10";
    }
    void rebuildKeepsTheCurrentPageChecked()
    {
        QFETCH(int, page);
        QFETCH(QString, bar);
        QFETCH(QString, afterNext);
        QFETCH(QString, afterPrevious);
        BtnPageListWidget pager(nullptr, false);
        // The walk uses twice as many pages as the test needs, so the bar's layout on arrival
        // differs from the one expected after the rebuild.
        pager.UpdatePageBtns(400, 20); // 20 pages: walk to the page
        while (pager.GetCurPage() < page) {
            QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
        }
        pager.UpdatePageBtns(200, 20); // 10 pages, page kept
        QCOMPARE(pager.GetCurPage(), page);
        QCOMPARE(pager.buttonsText(), bar);
        QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
        QCOMPARE(pager.buttonsText(), afterNext);
        QCOMPARE(pager.GetCurPage(), page + 1);
        // Rebuilt once more on page + 1, the bar then takes two steps back. From page 3 that means
        // 4, then 3, then 2, which is page - 1.
        pager.UpdatePageBtns(200, 20);
        QTest::mouseClick(pager.preButton(), Qt::LeftButton);
        QTest::mouseClick(pager.preButton(), Qt::LeftButton);
        QCOMPARE(pager.buttonsText(), afterPrevious);
        QCOMPARE(pager.GetCurPage(), page - 1);
    }

    void runOfFiveFromTheCurrentPage()
    {
        BtnPageListWidget pager(nullptr, false);
        pager.UpdatePageBtns(400, 20);
        for (int i = 0; i < 7; ++i) {
            QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
        }
        QCOMPARE(pager.GetCurPage(), 8);
        // Of 20 pages, 8 is neither in the first five nor in the last seven, 14 to 20. The rebuilt
        // run therefore starts at the current page itself: 8 to 12, the dots and 20.
        pager.UpdatePageBtns(400, 20);
        QCOMPARE(pager.buttonsText(), QStringLiteral("[8] 9 10 11 12 ... 20"));
    }

    void pageSizes()
    {
        BtnPageListWidget bar(nullptr, true);
        // A page size of 5 is below the default minimum and is ignored, so no buttons appear. The
        // size 6 is taken: 16 full pages hold 96 rows, and the remaining 4 need a 17th.
        bar.UpdatePageBtns(100, 5);
        QVERIFY(bar.pageButtons().isEmpty());
        bar.UpdatePageBtns(100, 6);
        QCOMPARE(bar.pageCount(), 17);
        QCOMPARE(bar.buttonsText(), QStringLiteral("[1] 2 3 4 5 ... 17"));
        // Without rows there is nothing to page, so the buttons go and the page-size box hides. It
        // returns with the next rows; 45 at 20 a page fill two pages and start a third.
        bar.UpdatePageBtns(0, 20);
        QVERIFY(bar.pageButtons().isEmpty());
        QVERIFY(bar.prePageBox()->isHidden());
        bar.UpdatePageBtns(45, 20);
        QVERIFY(!bar.prePageBox()->isHidden());
        QCOMPARE(bar.buttonsText(), QStringLiteral("[1] 2 3"));

        // Grids of two tiles a page opt in to a lower minimum.
        BtnPageListWidget grid(nullptr, false);
        grid.setMinCountPrePage(1);
        grid.UpdatePageBtns(9, 2);
        QCOMPARE(grid.buttonsText(), QStringLiteral("[1] 2 3 4 5"));
        // Even with the minimum lowered to 0, a page size of 0 must be refused, because the page
        // count is found by dividing by it. The bar keeps its five pages.
        grid.setMinCountPrePage(0);
        grid.UpdatePageBtns(9, 0); // a zero page size is never taken
        QCOMPARE(grid.buttonsText(), QStringLiteral("[1] 2 3 4 5"));
    }

    void fewerPagesResetToTheFirst()
    {
        BtnPageListWidget bar(nullptr, false);
        bar.UpdatePageBtns(100, 20);
        clickNumber(bar, QStringLiteral("3"));
        // Three pages of 30 hold 90 of the 100 rows and a fourth holds the rest, so page 3 still
        // exists.
        bar.UpdatePageBtns(100, 30); // 4 pages: page 3 stays
        QCOMPARE(bar.GetCurPage(), 3);
        // With two pages the current page 3 is gone. The bar goes to the first page, not to the
        // nearest one left.
        bar.UpdatePageBtns(30, 20); // 2 pages
        QCOMPARE(bar.GetCurPage(), 1);
        QCOMPARE(bar.buttonsText(), QStringLiteral("[1] 2"));
    }

    void perPageBox()
    {
        BtnPageListWidget bar(nullptr, true);
        QSignalSpy sizes(&bar, &BtnPageListWidget::SigSelectPrePageCount);
        // The choice is reported even with no rows to page, so a listener can already take over
        // the new size.
        bar.prePageBox()->setCurrentIndex(1); // total still 0: empty bar, box hidden
        QCOMPARE(sizes.last().at(0).toInt(), 30);
        QVERIFY(bar.prePageBox()->isHidden());
        bar.UpdatePageBtns(200, 20);
        bar.prePageBox()->setCurrentIndex(2);
        QCOMPARE(sizes.last().at(0).toInt(), 50);
        // Choosing 50 rebuilds the bar without a call to UpdatePageBtns(): the known total of 200
        // gives 4 pages.
        QCOMPARE(bar.buttonsText(), QStringLiteral("[1] 2 3 4"));
        QCOMPARE(bar.prePageBox()->itemText(0), QStringLiteral("20 /"));
        QCOMPARE(bar.prePageBox()->objectName(), QStringLiteral("btnListComboBox"));
    }

    // With the program's style sheet, the page-size box shows every item
    // whole, in the program's font and in a larger one.
    void perPageBoxFitsItsItems_data()
    {
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("program font") << 12;
        QTest::newRow("larger font") << 20;
    }
    void perPageBoxFitsItsItems()
    {
        QFETCH(int, fontPixels);
        QFile sheet(QStringLiteral(":/res/res/stylesheet/stylesheet.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        // The old font has to be read before setFont() replaces it, as the guard below puts this
        // copy back.
        const QFont oldFont = QApplication::font();
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(fontPixels);
        QApplication::setFont(font);
        // Style sheet and font belong to the application and would carry over into later tests.
        // The guard also runs when a failed check returns early, and the bar, declared after it,
        // is destroyed before the restore.
        auto restore = qScopeGuard([&oldFont] {
            qApp->setStyleSheet(QString());
            QApplication::setFont(oldFont);
        });
        BtnPageListWidget bar(nullptr, true);
        bar.UpdatePageBtns(200, 20);
        QVERIFY2(cutTexts(&bar).isEmpty(), qPrintable(cutTexts(&bar).join(QStringLiteral("; "))));
        // The width has a lower bound only, so the box can grow with a larger font, while the
        // height must be 30 for both font sizes.
        QVERIFY(bar.prePageBox()->width() >= 65);
        QCOMPARE(bar.prePageBox()->height(), 30);
    }
};

QTEST_MAIN(TestPager)
#include "tst_pager.moc"
