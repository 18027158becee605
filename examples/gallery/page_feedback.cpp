// Sections: message boxes, toasts and waits, name and confirmation dialogs,
// layout and output-test choosers, tooltips.
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/clockanimation.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/customUI/cnotsenttip.h"
#include "dialog/customUI/coutcomedoubttip.h"
#include "dialog/customUI/coutputtestdlg.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/creplacesignaltips.h"
#include "cprotocolDefine.h"
#include "ui/ctooltips.h"
#include "dialog/customUI/toastdialog.h"
#include "gallery.h"

namespace {
// Adds a button of uniform size to a row and runs the action on each click. The page is both
// parent and connection context, so an action can no longer run once the page is being destroyed.
// Pointers captured by an action must live as long as the page does, which holds for its child
// widgets.
QPushButton* addButton(QLayout* row, QWidget* page, const QString& text, const std::function<void()>& action)
{
    auto* button = new QPushButton(text, page);
    button->setMinimumWidth(120);
    button->setFixedHeight(28);
    QObject::connect(button, &QPushButton::clicked, page, action);
    row->addWidget(button);
    return button;
}

// Makes up an import result for the dialog and for its screenshot.
std::vector<importInfo> sampleImport()
{
    std::vector<importInfo> rows(6);
    const char* names[] = {"Lobby camera", "Gate east", "Gate west", "Car park", "Roof", "Stairs"};
    for (int i = 0; i < 6; ++i) {
        rows[i].signalID = 1000 + i;
        rows[i].name = names[i];
        // Six rows give the statuses 0, 1, 2, 3, 0, 1, so each of the four outcomes appears at
        // least once.
        rows[i].status = i % 4; // 0 imported, 1 duplicate, 2 id 0, 3 failed
    }
    return rows;
}

// Offers one button per kind of message, plus one for the import result, which uses a constructor
// that takes rows instead of a text.
QWidget* buildMessagesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CMessageDialog: tip and success close after 3 s")));
    auto* row = new QHBoxLayout;
    addButton(row, page, QStringLiteral("Tip"), [] {
        // The dialog is a temporary. exec() blocks until it is closed, and it is destroyed at the
        // end of the statement, so nothing has to be freed.
        CMessageDialog(QStringLiteral("The preset was saved."), nullptr, e_tip).exec();
    });
    addButton(row, page, QStringLiteral("Success"), [] {
        CMessageDialog(QStringLiteral("Three windows were opened."), nullptr, e_suc).exec();
    });
    addButton(row, page, QStringLiteral("Warning"), [] {
        CMessageDialog(QStringLiteral("The manager did not answer within 2 seconds. Check the link and try again."),
                       nullptr, e_warning)
            .exec();
    });
    addButton(row, page, QStringLiteral("Error"), [] {
        CMessageDialog(QStringLiteral("The window could not be opened."), nullptr, e_erro).exec();
    });
    addButton(row, page, QStringLiteral("Import result"), [] { CMessageDialog(sampleImport(), nullptr).exec(); });
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// Returns new dialogs on each call and hands over ownership. They are not run with exec(), which
// would block the screenshots; saveShots() shows, grabs and deletes them.
QList<QWidget*> messageShots()
{
    auto* tip = new CMessageDialog(QStringLiteral("The preset was saved."), nullptr, e_tip);
    auto* warning = new CMessageDialog(
        QStringLiteral("The manager did not answer within 2 seconds. Check the link and try again."), nullptr, e_warning);
    return {tip, warning, new CMessageDialog(sampleImport(), nullptr)};
}

// Toasts are created on the heap because showTip() does not hold up the click handler, unlike
// exec(). No pointer to them is kept, so a toast has to delete itself when it closes.
QWidget* buildToastPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("ToastDialog: 3-second notices (no main window here: top of the screen)")));
    auto* row = new QHBoxLayout;
    addButton(row, page, QStringLiteral("Success toast"), [] {
        (new ToastDialog(nullptr))->showTip(QStringLiteral("Saved"), e_suc, 120);
    });
    addButton(row, page, QStringLiteral("Error toast"), [] {
        (new ToastDialog(nullptr))->showTip(QStringLiteral("Sending failed"), e_erro, 0);
    });
    addButton(row, page, QStringLiteral("Tip toast"), [] {
        (new ToastDialog(nullptr))->showTip(QStringLiteral("Screen data has been changed"), e_tip, 0);
    });
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(Gallery::caption(QStringLiteral("CProgressDialog: spinner with a 3-second time-out")));
    auto* waitRow = new QHBoxLayout;
    // One dialog for the lifetime of the page, reused by each click, so its time-out is connected
    // just once.
    auto* spinner = new CProgressDialog(page);
    auto* waitResult = new QLabel(page);
    QObject::connect(spinner, &CProgressDialog::SigTimeOut, waitResult,
                     [waitResult](int tag) { waitResult->setText(QStringLiteral("Timed out (tag %1)").arg(tag)); });
    addButton(waitRow, page, QStringLiteral("Wait 3 s"), [spinner] {
        spinner->initData(7);
        // The time-out has to be started first, because exec() does not return until the dialog
        // ends.
        spinner->startProgress(3);
        spinner->exec();
    });
    waitRow->addWidget(waitResult);
    waitRow->addStretch();
    layout->addLayout(waitRow);

    layout->addWidget(Gallery::caption(QStringLiteral("CLockAnimation over a window item")));
    auto* item = new QLabel(QStringLiteral("Window 1 (Camera 3)"), page);
    item->setFixedSize(240, 135);
    item->setAlignment(Qt::AlignCenter);
    item->setStyleSheet(QStringLiteral("background: rgb(41, 43, 48); border: 1px solid rgb(9, 119, 229);"));
    layout->addWidget(item);
    auto* lockRow = new QHBoxLayout;
    // Lock plays the animation backwards and Unlock plays it forwards. Each click uses a fresh
    // object on the stack, which is gone before the item it was given can be.
    addButton(lockRow, page, QStringLiteral("Lock"), [item] {
        CLockAnimation animation(item);
        animation.reverseAnimation(50);
        animation.exec();
    });
    addButton(lockRow, page, QStringLiteral("Unlock"), [item] {
        CLockAnimation animation(item);
        animation.startAnimation(50);
        animation.exec();
    });
    lockRow->addStretch();
    layout->addLayout(lockRow);
    layout->addStretch();
    return page;
}

QList<QWidget*> toastShots()
{
    auto* success = new ToastDialog(nullptr);
    // A toast that deletes itself on closing would leave a dangling pointer in the returned list.
    // saveShots() handles events between the pictures, so a toast may well close before its turn
    // comes; with the attribute off it survives until saveShots() deletes it.
    success->setAttribute(Qt::WA_DeleteOnClose, false);
    success->showTip(QStringLiteral("Saved"), e_suc, 120);
    auto* error = new ToastDialog(nullptr);
    error->setAttribute(Qt::WA_DeleteOnClose, false);
    error->showTip(QStringLiteral("Sending failed"), e_erro, 0);
    // A held command withdrawn unsent: a named preset, and a command by what it does.
    auto* notSent = new ToastDialog(nullptr);
    notSent->setAttribute(Qt::WA_DeleteOnClose, false);
    notSent->showTip(CNotSentTip::textFor(host_apply_scrn_scene, QJsonObject(), QStringLiteral("早间")), e_erro, 0);
    auto* notSentCommand = new ToastDialog(nullptr);
    notSentCommand->setAttribute(Qt::WA_DeleteOnClose, false);
    notSentCommand->showTip(CNotSentTip::textFor(host_create_scrnwnd, QJsonObject()), e_erro, 0);
    // The longest notice: a command's outcome put in doubt, in both languages.
    auto* doubt = new ToastDialog(nullptr);
    doubt->setAttribute(Qt::WA_DeleteOnClose, false);
    doubt->showTip(COutcomeDoubtTip::text(), e_warning, 0);
    auto* doubtEnglish = new ToastDialog(nullptr);
    doubtEnglish->setAttribute(Qt::WA_DeleteOnClose, false);
    // The English wording is written out here, so it has to be updated by hand when the text of
    // COutcomeDoubtTip changes.
    doubtEnglish->showTip(
        QStringLiteral("The result shown for the last command may be wrong; the page shows what the manager holds now."),
        e_warning, 0);
    // These two are created without a parent and are not started; saveShots() makes them visible
    // with show().
    auto* spinner = new CProgressDialog(nullptr);
    auto* lock = new CLockAnimation(nullptr);
    return {success, error, notSent, notSentCommand, doubt, doubtEnglish, spinner, lock};
}

// The three dialogs share one result label, which shows the outcome of the last one used.
QWidget* buildNamesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CNewGroupItemDlg and CDeleteConfirmDlg")));
    auto* result = new QLabel(page);
    auto* row = new QHBoxLayout;
    addButton(row, page, QStringLiteral("New group"), [result] {
        CNewGroupItemDlg dialog(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
        dialog.setNameList({QStringLiteral("Group001"), QStringLiteral("Group002")});
        dialog.setDefaultName(QStringLiteral("Group"));
        // 1 is QDialog::Accepted; any other result counts as cancelled. The name is read while the
        // dialog still exists, as it is a local of this handler.
        result->setText(dialog.exec() == 1 ? QStringLiteral("Created %1").arg(dialog.getNewName())
                                           : QStringLiteral("Cancelled"));
    });
    addButton(row, page, QStringLiteral("Rename"), [result] {
        CNewGroupItemDlg dialog(QStringLiteral("Rename"), QStringLiteral("Group name"), nullptr);
        dialog.setNameList({QStringLiteral("Lobby"), QStringLiteral("Hall")});
        // The current name is itself in the name list, unlike the default name in the dialog
        // above.
        dialog.setCurName(QStringLiteral("Lobby"));
        result->setText(dialog.exec() == 1 ? QStringLiteral("Renamed to %1").arg(dialog.getNewName())
                                           : QStringLiteral("Unchanged"));
    });
    addButton(row, page, QStringLiteral("Clear screen?"), [result] {
        CDeleteConfirmDlg dialog(QStringLiteral("Clear screen"), QStringLiteral("Do you want to clear the current screen?"),
                                 nullptr);
        result->setText(dialog.exec() == 1 ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
    row->addWidget(result);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// Gives the new-group dialog the same names as its button on the page does, so the picture matches
// the interactive dialog.
QList<QWidget*> nameShots()
{
    auto* create = new CNewGroupItemDlg(QStringLiteral("New group"), QStringLiteral("Group name"), nullptr);
    create->setNameList({QStringLiteral("Group001"), QStringLiteral("Group002")});
    create->setDefaultName(QStringLiteral("Group"));
    return {create, new CDeleteConfirmDlg(QStringLiteral("Clear screen"),
                                          QStringLiteral("Do you want to clear the current screen?"), nullptr)};
}

// Both dialogs write their choice to the same label, and a cancelled one leaves the previous text
// standing.
QWidget* buildChoosersPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CNormalLayoutDlg and COutputTestDlg")));
    auto* result = new QLabel(page);
    auto* row = new QHBoxLayout;
    addButton(row, page, QStringLiteral("Screen layout"), [result] {
        CNormalLayoutDlg dialog(nullptr);
        dialog.SetLayoutType(QSize(2, 2));
        if (dialog.exec() == 1) {
            // The QSize is used as a plain pair: width holds the rows and height the columns. The
            // preset QSize(2, 2) thus reads "2 rows x 2 columns".
            result->setText(QStringLiteral("%1 rows x %2 columns").arg(dialog.getSelectType().width()).arg(dialog.getSelectType().height()));
        }
    });
    addButton(row, page, QStringLiteral("Output test"), [result] {
        COutputTestDlg dialog(nullptr);
        if (dialog.exec() == 1) {
            result->setText(QStringLiteral("Test colour %1").arg(dialog.getTestColor()));
        }
    });
    row->addWidget(result);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QList<QWidget*> chooserShots()
{
    auto* layout = new CNormalLayoutDlg(nullptr);
    // 3 rows by 4 columns. With unequal numbers, swapped rows and columns would show in the
    // picture.
    layout->SetLayoutType(QSize(3, 4));
    return {layout, new COutputTestDlg(nullptr)};
}

QWidget* buildTipsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("CToolTips: one and two lines")));
    auto* row = new QHBoxLayout;
    // The tips are placed in the row like ordinary widgets, so no hovering is needed to see them.
    // The first has an empty second line.
    auto* one = new CToolTips(page);
    one->setFixedWidth(130);
    one->setTipsText(QStringLiteral("192.168.10.21"), QString());
    auto* two = new CToolTips(page);
    two->setFixedWidth(160);
    two->setTipsText(QStringLiteral("Output 3"), QStringLiteral("Screen group A"));
    row->addWidget(one);
    row->addWidget(two);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(Gallery::caption(QStringLiteral("CReplaceSignalTips (shown by the wall canvas while dragging)")));
    auto* showReplace = new QPushButton(QStringLiteral("Show replace tip for 2 s"), page);
    showReplace->setFixedSize(200, 28);
    QObject::connect(showReplace, &QPushButton::clicked, page, [showReplace] {
        auto* tip = new CReplaceSignalTips(nullptr);
        // Puts the tip 40 pixels above the button's top left corner. It has no parent, so the
        // position must be in screen coordinates.
        tip->move(showReplace->mapToGlobal(QPoint(0, -40)));
        tip->show();
        // Each click makes its own tip, and this timer is what deletes it. With the tip as
        // context, the timer does nothing if the tip is already gone.
        QTimer::singleShot(2000, tip, &QObject::deleteLater);
    });
    layout->addWidget(showReplace);
    layout->addStretch();
    return page;
}

QList<QWidget*> tipShots()
{
    return {new CReplaceSignalTips(nullptr)};
}

// Each of these sections also has a shots function, so --screenshot writes more than the page:
// "Message boxes" yields one picture of the page and three of dialogs. The orders 20 to 60 put
// them ahead of the buttons at 70. As in the controls file, a false from addSection() would end
// the chain.
const bool registered = Gallery::addSection({20, QStringLiteral("Message boxes"), &buildMessagesPage, &messageShots})
    && Gallery::addSection({30, QStringLiteral("Toasts and waits"), &buildToastPage, &toastShots})
    && Gallery::addSection({40, QStringLiteral("Name and confirmation"), &buildNamesPage, &nameShots})
    && Gallery::addSection({50, QStringLiteral("Layout and output test"), &buildChoosersPage, &chooserShots})
    && Gallery::addSection({60, QStringLiteral("Tooltips"), &buildTipsPage, &tipShots});
} // namespace
