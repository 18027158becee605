/*
 * Checks a text editor that cuts its content to 200 bytes of the local code page, and a combo box
 * that sizes itself and a coloured badge to the current item. Each test builds its own widget, so
 * the tests share no widget state. The byte limit and the badge run over rows from their _data
 * functions, while the other tests act on one widget and read it back. Only the drop-down test
 * needs a window really on screen, because it compares global positions.
 */
#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

#include "dialog/customUI/textedit.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "statewait.h"
#include "utils.h"

// The 200-byte text editor and the combo box that fits its text.
class TestTextEditors : public QObject
{
    Q_OBJECT

private slots:
    void byteLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QString han(QChar(0x4E2D)); // two bytes in the local code page
        QTest::newRow("short") << QStringLiteral("hello") << QStringLiteral("hello");
        // The limit is inclusive: 200 bytes stay whole and only the 201st is cut.
        QTest::newRow("exactly 200") << QString(200, QLatin1Char('a')) << QString(200, QLatin1Char('a'));
        QTest::newRow("250 ASCII bytes") << QString(250, QLatin1Char('a')) << QString(200, QLatin1Char('a'));
        // 101 x 2 = 202 bytes, so one whole character goes and 100 characters fill the limit
        // exactly.
        QTest::newRow("101 two-byte characters") << han.repeated(101) << han.repeated(100);
        // 1 + 2 x 100 = 201 bytes: the last character would be cut in half,
        // so it goes whole and 199 bytes stay.
        QTest::newRow("no half character") << QStringLiteral("a") + han.repeated(100)
                                           << QStringLiteral("a") + han.repeated(99);
    }
    void byteLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TextEdit edit;
        edit.setCurText(text);
        QCOMPARE(edit.GetText(), kept);
        // The counter shows bytes, not characters: 100 two-byte characters read 200, and the row
        // without a half character reads 199.
        QCOMPARE(edit.counterText(), QStringLiteral("%1<font color='gray'>/200<font>").arg(localByteLength(kept)));
    }

    void pasteIsCutWithCursorAtEnd()
    {
        TextEdit edit;
        QSignalSpy changed(&edit, &TextEdit::SigTextChanged);
        // Goes in through the inner editor instead of setCurText, so the cut has to follow from
        // the edit itself.
        edit.editor()->insertPlainText(QString(250, QLatin1Char('x')));
        QCOMPARE(edit.GetText().size(), 200);
        QVERIFY(edit.counterText().startsWith(QStringLiteral("200<")));
        // Replacing the text of a QTextEdit moves its cursor to the start, so the cut has to put
        // it back at the end or further typing would land in front.
        QCOMPARE(edit.editor()->textCursor().position(), 200);
        // A lower bound only, since the cut may change the text, and so signal, a second time.
        QVERIFY(changed.count() >= 1);
        // Typing more changes nothing.
        edit.editor()->insertPlainText(QStringLiteral("y"));
        QCOMPARE(edit.GetText(), QString(200, QLatin1Char('x')));
    }

    void limitOff()
    {
        TextEdit edit;
        edit.IsLimitCharLen(false);
        edit.setCurText(QString(300, QLatin1Char('a')));
        QCOMPARE(edit.GetText().size(), 300);
    }

    void badgeFollowsTheItem_data()
    {
        QTest::addColumn<int>("data");
        QTest::addColumn<QString>("colour");
        QTest::newRow("1 amber") << 1 << QStringLiteral("color: rgb(255, 183, 75)");
        QTest::newRow("2 blue") << 2 << QStringLiteral("color: rgb(16, 162, 245)");
        QTest::newRow("3 grey") << 3 << QStringLiteral("background-color: rgba(104, 107, 109, 43)");
        // Item data without a colour of its own leaves the badge transparent.
        QTest::newRow("other") << 7 << QStringLiteral("background-color: transparent");
    }
    void badgeFollowsTheItem()
    {
        QFETCH(int, data);
        QFETCH(QString, colour);
        AutofitTextComboBox combo;
        // The first item added to an empty combo box becomes current, so choosing index 1 below is
        // a real change of item.
        combo.addItem(QStringLiteral("x"), 0);
        combo.addItem(QStringLiteral("Administrator"), data);
        combo.setCurrentIndex(1);
        QVERIFY(combo.badge()->styleSheet().contains(colour));
        QCOMPARE(combo.badge()->text(), QStringLiteral("Administrator"));
        const int textWidth = combo.fontMetrics().horizontalAdvance(QStringLiteral("Administrator"));
        // With a text 80 px wide the box is 20 + 80 + 16 = 116 px and the badge 10 + 80 = 90 px.
        QCOMPARE(combo.width(), 2 * 10 + textWidth + 16);
        QCOMPARE(combo.badge()->width(), 10 + textWidth);
        // Going back to the short text has to shrink the box again.
        combo.setCurrentIndex(0);
        QCOMPARE(combo.width(), 2 * 10 + combo.fontMetrics().horizontalAdvance(QStringLiteral("x")) + 16);
    }

    void wheelChangesNothing()
    {
        AutofitTextComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // The middle item is current, so a step in either direction would show.
        combo.setCurrentIndex(1);
        combo.show();
        QWheelEvent wheel(QPointF(5, 5), combo.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        QCOMPARE(combo.currentIndex(), 1);
    }

    void dropDownOpensAbove()
    {
        QWidget window;
        window.setGeometry(100, 300, 300, 300);
        auto* combo = new AutofitTextComboBox(&window);
        combo->addItems({QStringLiteral("Operator"), QStringLiteral("Administrator")});
        combo->move(20, 200);
        combo->SetShowDirectionUp(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        // The view sits inside the popup's own top-level container, so the container's position is
        // already in global coordinates.
        QWidget* popup = combo->view()->parentWidget();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kStateWaitMs);
        const QPoint top = combo->mapToGlobal(QPoint(0, 0));
        // The popup ends just above the box: with the box's top at y 500 and a popup 60 px high,
        // it starts at 439.
        QCOMPARE(popup->pos(), QPoint(top.x(), top.y() - popup->height() - 1));
        combo->hidePopup();
    }
};

QTEST_MAIN(TestTextEditors)
#include "tst_texteditors.moc"
