/*
 * Drives three kinds of dialog through simulated clicks, keys and mouse moves and checks what they
 * leave behind. A new main window is created and shown before each test, and the dialogs based on
 * the apply class find it as their parent without being handed it. Calls that block in a modal
 * dialog need a callback armed first, since the test cannot go on until that dialog closes. The
 * colour tests then follow one colour through the preset grid, the hue field, the value bar and
 * the editors, which have to agree.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "dialog/customUI/cmessagedialog.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/scrndialog/capplaybasedlg.h"
#include "dialog/customUI/logindialog.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorluminancepicker.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorpicker.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorshower.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolspinbox.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorwellarray.h"
#include "dialog/systemsetting/ui/ColorDialog/colordialog.h"
#include "statewait.h"

namespace {

// Runs fn on the next modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> fn)
{
    // Call this before the code that opens the dialog: a modal call does not return, so the
    // callback has to run from a timer inside the dialog's own event loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, fn] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping comes first because fn may itself process events, and a running timer would
            // then call it again. Deletion is deferred because this code runs inside the timer's
            // own signal.
            timer->stop();
            timer->deleteLater();
            fn(modal);
        }
    });
    timer->start();
}

// Counts the two hooks and exposes the protected widgets. The overrides do not call the base
// class, so when a cancel click hides the dialog, that comes from the base's own click handling.
class ApplyDialog : public CApplayBaseDlg
{
public:
    int ok = 0;
    int cancel = 0;
    void onOK() override { ++ok; }
    void onCancel() override { ++cancel; }
    QPushButton* sure() const { return m_pSureButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    QPushButton* closeButton() const { return reinterpret_cast<QPushButton*>(m_pCloseButton); }
    QWidget* title() const { return _titleWidget; }
};

} // namespace

// The apply-style dialog base, the camera account dialog and the colour dialog.
class TestApplyDialogs : public QObject
{
    Q_OBJECT

private:
    MainWindow* m_main = nullptr;

private slots:
    void init()
    {
        m_main = new MainWindow;
        m_main->show();
    }
    // A test may already have deleted the window and set the pointer to null, in which case this
    // delete does nothing.
    void cleanup()
    {
        delete m_main;
        m_main = nullptr;
    }

    void applyKeepsTheDialogOpen()
    {
        ApplyDialog dialog;
        // The constructor got no argument, so the dialog looked up the main window by itself.
        QCOMPARE(dialog.parentWidget(), m_main);
        dialog.setFixedSize(400, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.sure(), Qt::LeftButton);
        // The second click reaches the hook only if the first one left the dialog open.
        QTest::mouseClick(dialog.sure(), Qt::LeftButton);
        QCOMPARE(dialog.ok, 2);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.cancel, 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // The same object is shown again, so the cancel count carries on from 1.
        dialog.show();
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        QCOMPARE(dialog.cancel, 2);
        QVERIFY(!dialog.isVisible());

        // Escape rejects through QDialog without the clean-up.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.cancel, 2);
    }

    void tipsAndDrag()
    {
        ApplyDialog dialog;
        dialog.setFixedSize(400, 300);
        dialog.SetTipsVisble(true);
        // The tips were asked for, but they do not count as visible while the dialog is hidden.
        // After show() they do, with no second request.
        QVERIFY(!dialog.GetTipsIsVisible());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.GetTipsIsVisible());
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect s = screen->geometry();
        // Centred on the full screen geometry, not on the area left free by panels. On a 1920 x
        // 1080 screen at the origin this gives (760, 390).
        QCOMPARE(dialog.pos(), QPoint(s.x() + (s.width() - 400) / 2, s.y() + (s.height() - 300) / 2));

        const QPoint start = dialog.pos();
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
        // Built by hand so that the event names no changed button yet reports the left one as
        // held, which is how a drag looks to the widget.
        QMouseEvent move(QEvent::MouseMove, QPoint(130, 60), dialog.mapToGlobal(QPoint(130, 60)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        // The window moves by the distance from the press point: (130, 60) - (100, 20) = (30, 40).
        QCOMPARE(dialog.pos(), start + QPoint(30, 40));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(130, 60));
        // Below the title bar nothing moves.
        const QPoint here = dialog.pos();
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
        QMouseEvent move2(QEvent::MouseMove, QPoint(150, 250), dialog.mapToGlobal(QPoint(150, 250)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move2);
        QCOMPARE(dialog.pos(), here);
    }

    void okButtonGreysWhenInactive()
    {
        ApplyDialog dialog;
        dialog.setFixedSize(300, 200);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // The object name tells the two looks apart. It is polled because the activation change
        // may arrive only after some event processing.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.sure()->objectName(), QStringLiteral("blueButton"), kStateWaitMs);
        QApplication::setActiveWindow(m_main);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.sure()->objectName(), QStringLiteral("greyButton"), kStateWaitMs);
    }

    void withoutMainWindowNothingIsBuilt()
    {
        // The window has to go before the dialog is constructed, since the dialog looks for it at
        // that moment.
        delete m_main;
        m_main = nullptr;
        ApplyDialog dialog;
        QVERIFY(dialog.parentWidget() == nullptr);
        QVERIFY(dialog.sure() == nullptr);
        // With no widgets built, these setters must do nothing rather than use a null pointer.
        dialog.SetTipsVisble(true);
        dialog.SetTitle(QStringLiteral("x"));
        QVERIFY(!dialog.GetTipsIsVisible());
    }

    void accountDialogLimits()
    {
        LoginDialog dialog;
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        dialog.SetAccountInfo("admin", "secret");
        // One character over the limit: 33 go in and 32 stay.
        dialog.accountEdit()->setText(QString(33, QLatin1Char('a')));
        QCOMPARE(dialog.accountEdit()->text().size(), 32);
        // This character takes three bytes in UTF-8, so the ten that stay make 30 bytes, and the
        // trailing x is cut off.
        dialog.passwordEdit()->setText(QString(10, QChar(0x4E2D)) + QStringLiteral("x"));
        QCOMPARE(dialog.passwordEdit()->text(), QString(10, QChar(0x4E2D)));
        std::string user;
        std::string password;
        dialog.GetAccountInfo(user, password);
        QCOMPARE(user, std::string(32, 'a'));
        // The password comes back as UTF-8 bytes, so it is decoded before comparing.
        QCOMPARE(QString::fromStdString(password), QString(10, QChar(0x4E2D)));
    }

    // With both fields empty the account message is expected, so that field is the one to report
    // first.
    void accountDialogNeedsBothFields_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("both empty") << "" << "" << "账号输入不能为空";
        QTest::newRow("no password") << "admin" << "" << "密码输入不能为空";
    }
    void accountDialogNeedsBothFields()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginDialog dialog;
        dialog.accountEdit()->setText(account);
        dialog.passwordEdit()->setText(password);
        dialog.show();
        QString shown;
        // The callback runs while onOK() is still blocked, so capturing the local string by
        // reference is valid. It gathers the text of every label because the test does not depend
        // on which one holds the message.
        whenModal([&shown](QWidget* modal) {
            for (QLabel* label : modal->findChildren<QLabel*>()) {
                shown += label->text();
            }
            // Without this the message box would stay open and onOK() would not return.
            static_cast<QDialog*>(modal)->reject();
        });
        dialog.onOK();
        QVERIFY(shown.contains(message));
        QVERIFY(dialog.isVisible());
        // Zero is both the initial result and Rejected, so together with the visible dialog it
        // means nothing was accepted.
        QCOMPARE(dialog.result(), 0);

        dialog.accountEdit()->setText(QStringLiteral(" "));
        dialog.passwordEdit()->setText(QStringLiteral(" "));
        // No callback is armed here, so a warning box at this point would block the test.
        dialog.onOK(); // blanks count as filled
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void colourOkIsOpaque()
    {
        QColor result;
        whenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<ColorDialog*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        // The initial colour has alpha 0. The result keeps its red, green and blue but comes back
        // with alpha 255.
        result = ColorDialog::getColor(QColor(10, 20, 30, 0), m_main);
        QCOMPARE(result, QColor(10, 20, 30, 255));
    }

    void colourCancelIsInvalid()
    {
        whenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<ColorDialog*>(modal);
            QTest::keyClick(dialog, Qt::Key_Escape); // swallowed
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        // An invalid colour is how the caller learns of a cancel, so it must be checked before the
        // result is used.
        QVERIFY(!ColorDialog::getColor(Qt::red, m_main).isValid());
        // Closing the window counts as a cancel too, here also without a parent.
        whenModal([](QWidget* modal) { modal->close(); });
        QVERIFY(!ColorDialog::getColor(Qt::red, nullptr).isValid());
    }

    void wellCellPicksItsColour()
    {
        ColorDialog dialog(Qt::white, m_main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CColorWellArray* well = dialog.well();
        const QRect cell = well->cellGeometry(1, 1);
        // One click on a preset has to update the shower, the hue field and the value bar
        // together.
        QTest::mousePress(well, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseRelease(well, Qt::LeftButton, Qt::NoModifier, cell.center());
        const QColor expected(0xe8, 0x3c, 0x34);
        QCOMPARE(QColor(dialog.shower()->currentColor()).rgb(), expected.rgb());
        QCOMPARE(dialog.picker()->currentHue(), expected.hue());
        // The HSV value is the largest channel, here red: 0xe8 = 232.
        QCOMPARE(dialog.luminancePicker()->value(), expected.value());
        QCOMPARE(well->selectedRow(), 1);
        QCOMPARE(well->selectedColumn(), 1);

        // The last column has no preset: a click there changes nothing.
        const QRect empty = well->cellGeometry(0, 10);
        QTest::mousePress(well, Qt::LeftButton, Qt::NoModifier, empty.center());
        QTest::mouseRelease(well, Qt::LeftButton, Qt::NoModifier, empty.center());
        QCOMPARE(QColor(dialog.shower()->currentColor()).rgb(), expected.rgb());
        QVERIFY(!well->grab().isNull());
    }

    void editorColumn()
    {
        CColorShower shower;
        QSignalSpy spy(&shower, &CColorShower::newCol);
        shower.setRgb(qRgb(1, 2, 3));
        // Setting the colour from code updates the fields without emitting the signal.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(shower.htmlEdit()->text(), QStringLiteral("#010203"));
        // The field still holds the full colour, and these extra keys must not change it.
        QTest::keyClicks(shower.htmlEdit(), QStringLiteral("#12"), Qt::NoModifier);
        QCOMPARE(QColor(shower.currentColor()).rgb(), qRgb(1, 2, 3));
        // Cleared so that the short form is typed into an empty field.
        shower.htmlEdit()->clear();
        QTest::keyClicks(shower.htmlEdit(), QStringLiteral("#123"));
        // Each digit of the short form is doubled, so #123 means 0x11, 0x22, 0x33.
        QCOMPARE(QColor(shower.currentColor()).rgb(), qRgb(0x11, 0x22, 0x33));
        QCOMPARE(shower.spinBox(3)->value(), 0x11);
        // Only a lower bound, because the keys arrive one by one and may report more than once.
        QVERIFY(spy.count() >= 1);
        // A grey has hue -1, shown as 0.
        shower.setRgb(qRgb(128, 128, 128));
        QCOMPARE(shower.spinBox(0)->value(), 0);
        // The alpha is 0 here although qRgb() produces an opaque value, so this colour should not
        // be taken as ready to draw with.
        QCOMPARE(shower.currentQColor().alpha(), 0);
    }
};

QTEST_MAIN(TestApplyDialogs)
#include "tst_applydialogs.moc"
