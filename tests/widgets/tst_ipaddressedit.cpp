/*
 * Types keys into an IPv4 editor of four fields and compares its text, the field holding the focus
 * and the signals it sends. For each test a new window is built with the editor and a plain line
 * edit behind it, and the test starts only when the window is active and the first field has the
 * focus. Keys go to whatever has the focus at that moment, so the editor's own focus moves decide
 * where the next key lands.
 */
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QtTest>

#include "dialog/customUI/ipaddressedit.h"
#include "statewait.h"

// Key and range rules of the IPv4 editor, typed key by key into whichever
// field has the focus, as an operator would.
class TestIpAddressEdit : public QObject
{
    Q_OBJECT

private:
    // The editor and the line edit are children of the window, so deleting the window deletes them
    // too.
    IPAddressEdit* m_edit = nullptr;
    QWidget* m_window = nullptr;
    // Gives the focus somewhere to go when it leaves the editor.
    QLineEdit* m_after = nullptr;

    // In the key string '<' stands for Backspace and '>' for the Right arrow; other characters are
    // typed as they are.
    void type(const QString& keys)
    {
        for (const QChar c : keys) {
            // Asked again for each key, because the key before may have moved the focus.
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target);
            if (c == QLatin1Char('<')) {
                QTest::keyClick(target, Qt::Key_Backspace);
            } else if (c == QLatin1Char('>')) {
                QTest::keyClick(target, Qt::Key_Right);
            } else {
                QTest::keyClick(target, c.toLatin1());
            }
        }
    }
    // Returns -1 when the focus is outside the four fields.
    int focusedField() const
    {
        for (int i = 0; i < 4; ++i) {
            if (m_edit->field(i)->hasFocus()) {
                return i;
            }
        }
        return -1;
    }

private slots:
    void init()
    {
        m_window = new QWidget;
        auto* layout = new QVBoxLayout(m_window);
        m_edit = new IPAddressEdit(m_window);
        m_edit->SetFixedSize(200, 28);
        m_after = new QLineEdit(m_window);
        layout->addWidget(m_edit);
        layout->addWidget(m_after);
        m_window->show();
        QApplication::setActiveWindow(m_window);
        // Focus only takes effect in an active window, and activation can arrive late.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_edit->field(0)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(m_edit->field(0)->hasFocus(), kStateWaitMs);
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void typing_data()
    {
        QTest::addColumn<int>("startField");
        QTest::addColumn<QString>("keys");
        // An empty field adds nothing between the dots, so "255..." is 255 followed by three empty
        // fields.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("focusAfter");
        // The third digit makes 265, over the limit, so the field becomes 255 and the focus moves
        // on.
        QTest::newRow("2 6 5 clamps and moves on") << 0 << "265" << "255..." << 1;
        // 192 is in range and keeps the focus. The fourth digit moves it on and is dropped;
        // otherwise the text would be "192.1..".
        QTest::newRow("full field: the 4th digit only moves") << 0 << "1921" << "192..." << 1;
        QTest::newRow("0 in the first field is 1") << 0 << "0" << "1..." << 0;
        QTest::newRow("0 then 7 in another field") << 1 << "07" << ".7.." << 1;
        QTest::newRow("zeros collapse") << 1 << "00" << ".0.." << 1;
        QTest::newRow("backspace in an empty field moves back") << 2 << "<" << "..." << 1;
        QTest::newRow("dot moves to the next field") << 1 << "10.3" << ".10.3." << 2;
        QTest::newRow("letters are refused") << 3 << "a1b" << "...1" << 3;
        QTest::newRow("whole address") << 0 << "10.1.2.3" << "10.1.2.3" << 3;
    }
    void typing()
    {
        QFETCH(int, startField);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, focusAfter);
        m_edit->field(startField)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(m_edit->field(startField)->hasFocus(), kStateWaitMs);
        type(keys);
        QCOMPARE(m_edit->GetText(), text);
        QCOMPARE(focusedField(), focusAfter);
    }

    void everyEditReportsTheAddress()
    {
        QSignalSpy spy(m_edit, &IPAddressEdit::SigEditFinished);
        type("10.0");
        // Four keys but three signals: the dot only moves the focus and changes no text.
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("10.0.."));
        type("<");
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last().at(0).toString(), QStringLiteral("10..."));
    }

    void backspaceAndRightMoveBetweenFields()
    {
        m_edit->SetText(QStringLiteral("10.20.30.40"));
        m_edit->field(2)->clear();
        m_edit->field(2)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(m_edit->field(2)->hasFocus(), kStateWaitMs);
        type("<");
        QCOMPARE(focusedField(), 1);
        QCOMPARE(m_edit->GetText(), QStringLiteral("10.20..40"));
        // The first Backspace only moved: 20 is untouched and the cursor stands behind it, so the
        // next one deletes the 0.
        QCOMPARE(m_edit->field(1)->cursorPosition(), 2);
        type("<");
        QCOMPARE(m_edit->GetText(), QStringLiteral("10.2..40"));

        m_edit->field(3)->setFocus();
        m_edit->field(3)->setCursorPosition(2);
        type(">");
        // There is no field to the right of the last one, so the focus stays.
        QCOMPARE(focusedField(), 3);
        m_edit->field(0)->setFocus();
        m_edit->field(0)->setCursorPosition(2);
        type(">");
        QCOMPARE(focusedField(), 1);
        QCOMPARE(m_edit->field(1)->cursorPosition(), 0);
    }

    void dotInTheLastFieldLeavesTheEditor()
    {
        m_edit->field(3)->setFocus();
        type("5.");
        QTRY_VERIFY_WITH_TIMEOUT(m_after->hasFocus(), kStateWaitMs);
        QCOMPARE(m_edit->GetText(), QStringLiteral("...5"));
    }

    void setTextAndNumbers()
    {
        QSignalSpy spy(m_edit, &IPAddressEdit::SigEditFinished);
        m_edit->SetText(QStringLiteral("300.1.1.1"));
        m_edit->SetText(QStringLiteral("abc"));
        // A text that is not a valid address leaves the empty editor empty.
        QCOMPARE(m_edit->GetText(), QStringLiteral("..."));
        m_edit->SetText(QStringLiteral("10.0.0.1"));
        QCOMPARE(m_edit->GetText(), QStringLiteral("10.0.0.1"));
        // Positions count from 1 here: 0 and 5 are outside, and 256 and -1 are no valid numbers,
        // so these four calls change nothing.
        m_edit->SetNumberToIndex(0, 5);
        m_edit->SetNumberToIndex(1, 256);
        m_edit->SetNumberToIndex(5, 1);
        m_edit->SetNumberToIndex(2, -1);
        QCOMPARE(m_edit->GetText(), QStringLiteral("10.0.0.1"));
        m_edit->SetNumberToIndex(4, 0);
        m_edit->SetNumberToIndex(1, 255);
        QCOMPARE(m_edit->GetText(), QStringLiteral("255.0.0.0"));
        // Values set by code are not reported; only typing is.
        QCOMPARE(spy.count(), 0);
    }

    void readOnlyEditorSkipsKeyRules()
    {
        m_edit->field(1)->setText(QStringLiteral("0"));
        m_edit->field(1)->setCursorPosition(1);
        m_edit->field(1)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(m_edit->field(1)->hasFocus(), kStateWaitMs);
        m_edit->setReadOnly(true);
        type("7");
        // Without the key rule the 0 is not replaced; the field keeps "07".
        QCOMPARE(m_edit->field(1)->text(), QStringLiteral("07"));
        QCOMPARE(focusedField(), 1);
        // Rendering the editor once runs its painting in the read-only state.
        const QImage faded = m_edit->grab().toImage();
        // 102 of 255 is 40 percent opacity.
        QCOMPARE(m_edit->borderColor().alpha(), 102);
        QVERIFY(!faded.isNull());
    }

    void focusColoursTheBorder()
    {
        // init() left the focus in the first field, so the editor starts with the focus colour.
        QCOMPARE(m_edit->borderColor(), QColor(9, 119, 229));
        m_after->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(m_edit->borderColor(), QColor(69, 71, 77), kStateWaitMs);
    }

    void readOnlyField()
    {
        // Fields count from 0 here, unlike in SetNumberToIndex; 7 is out of range and ignored.
        m_edit->SetEditReadOnly(2, true);
        m_edit->SetEditReadOnly(7, true);
        QVERIFY(m_edit->field(2)->isReadOnly());
        QVERIFY(!m_edit->field(3)->isReadOnly());
    }
};

QTEST_MAIN(TestIpAddressEdit)
#include "tst_ipaddressedit.moc"
