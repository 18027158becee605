// Sections: the apply-style dialog, the camera account dialog, the colour
// dialog, and the group and node panels of the settings pages.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/cnodemode.h"
#include "cprotocoldata.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/scrndialog/capplaybasedlg.h"
#include "dialog/systemsetting/common/ccommonsigsrclistwidget.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/customUI/logindialog.h"
#include "dialog/systemsetting/ui/ColorDialog/colordialog.h"
#include "gallery.h"

namespace {

// The apply-style dialogs belong to the main window; the gallery keeps a
// hidden one so they can be shown here.
void ensureMainWindow()
{
    // The window is created on the first call and reused by later ones. A widget needs a running
    // QApplication, so this has to be called from the page and shot builders, not during static
    // initialisation.
    static MainWindow* window = new MainWindow;
    Q_UNUSED(window)
}

class SampleApplyDialog : public CApplayBaseDlg
{
public:
    SampleApplyDialog()
    {
        setFixedSize(500, 150);
        // A null _checkBox ends the setup before _customWidget is touched, which leaves a dialog
        // of the fixed size without sample content.
        if (!_checkBox) {
            return;
        }
        _checkBox->setText(QStringLiteral("OSD"));
        _checkBox->setChecked(true);
        // The layout becomes the layout of _customWidget, and the label is its child, so both are
        // destroyed with the dialog.
        auto* layout = new QVBoxLayout(_customWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(QStringLiteral("Settings of the subclass go here. OK applies and stays open."),
                                _customWidget);
        text->setWordWrap(true);
        layout->addWidget(text);
        SetTipsText(QStringLiteral("Applied to the current screen"));
        SetTipsVisble(true);
    }
    void onOK() override {}
    void onCancel() override {}
};

// Returns a new dialog without a parent, so the caller must delete it. The return type is QWidget*
// so that the result fits the list in dialogShots; a caller that wants exec() has to cast it back.
QWidget* sampleAccountDialog()
{
    auto* dialog = new LoginDialog;
    dialog->setFixedSize(348, 248);
    dialog->SetAccountInfo("admin", "camera-password");
    return dialog;
}

QWidget* buildDialogsPage()
{
    // The main window has to exist before a click can construct a SampleApplyDialog, so it is
    // created along with the page.
    ensureMainWindow();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("Press to open")));
    auto* row = new QHBoxLayout;
    auto* apply = new QPushButton(QStringLiteral("Apply-style dialog"), page);
    QObject::connect(apply, &QPushButton::clicked, page, [] {
        SampleApplyDialog dialog;
        dialog.exec();
    });
    auto* account = new QPushButton(QStringLiteral("Camera account"), page);
    QObject::connect(account, &QPushButton::clicked, page, [] {
        QWidget* dialog = sampleAccountDialog();
        // static_cast does no run-time check. It holds because sampleAccountDialog returns a
        // LoginDialog, so changing what that function creates means checking this cast too.
        static_cast<QDialog*>(dialog)->exec();
        // exec() has returned by now and nothing else owns the dialog, so it is deleted here.
        delete dialog;
    });
    auto* colour = new QPushButton(QStringLiteral("Colour dialog"), page);
    auto* swatch = new QLabel(page);
    swatch->setFixedSize(60, 24);
    swatch->setStyleSheet(QStringLiteral("background: rgb(17, 161, 242);"));
    // The swatch is captured as a pointer and is also the context object, so the connection goes
    // away with it.
    QObject::connect(colour, &QPushButton::clicked, page, [swatch] {
        // Each opening starts from the same blue the swatch is first painted with, not from the
        // colour chosen last.
        const QColor chosen = ColorDialog::getColor(QColor(17, 161, 242), swatch);
        // An invalid colour leaves the swatch as it was. A valid one is written as "#rrggbb",
        // which style sheets accept: QColor(17, 161, 242) becomes "#11a1f2".
        if (chosen.isValid()) {
            swatch->setStyleSheet(QStringLiteral("background: %1;").arg(chosen.name()));
        }
    });
    row->addWidget(apply);
    row->addWidget(account);
    row->addWidget(colour);
    row->addWidget(swatch);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QList<QWidget*> dialogShots()
{
    // This must come before the list is built, since the list constructs a SampleApplyDialog. The
    // shots may be requested without the page having been built.
    ensureMainWindow();
    return {new SampleApplyDialog, sampleAccountDialog(), new ColorDialog(QColor(220, 136, 245))};
}

// Stores the row twice over: the name as the item's display text, and the whole sListInfo as one
// QVariant for views that need the id, IP or icon. The pointer in icon must not be null.
void addRow(QStandardItemModel* model, qint64 id, const QString& name, const QString& ip, const char* icon)
{
    sListInfo info;
    info.itemId = id;
    info.itemName = name.toStdString();
    info.itemIP = ip.toStdString();
    info.itemtype = icon;
    auto* item = new QStandardItem(name);
    // The panels find the record by this role number, so it has to stay the one they read.
    item->setData(QVariant::fromValue(info), Qt::UserRole + 1);
    // The model takes ownership of the item.
    model->appendRow(item);
}

QWidget* buildPanelsPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* groups = new CGroupListHasDeleteWidget(QStringLiteral("Seats"), page);
    groups->SetShowResearchEdit();
    // The panel is the model's parent, so the model is destroyed with it.
    auto* groupModel = new QStandardItemModel(groups);
    addRow(groupModel, 1, QStringLiteral("Seat 1"), QString(), "");
    addRow(groupModel, 2, QStringLiteral("Seat 2"), QString(), "");
    addRow(groupModel, 3, QStringLiteral("Control desk"), QString(), "");
    groups->updateGroupData(groupModel);
    // Selection comes after updateGroupData because id 2, "Seat 2", has to be in the panel's data
    // before it can be found.
    groups->setCurGroupFromGroupID(2, true);
    groups->setFixedSize(200, 360);

    auto* nodes = new CCommonSigSrcListWidget(QStringLiteral("Output nodes"), page);
    nodes->setFixedSize(220, 360);
    // Used and unused nodes go into separate models, both children of the panel: Decoder A and B
    // in the first, Decoder C in the second.
    auto* used = new CNodeMode(nodes);
    auto* unused = new CNodeMode(nodes);
    addRow(used, 11, QStringLiteral("Decoder A"), QStringLiteral("10.0.0.11"), "");
    addRow(used, 12, QStringLiteral("Decoder B"), QStringLiteral("10.0.0.12"), "");
    addRow(unused, 13, QStringLiteral("Decoder C"), QStringLiteral("10.0.0.13"), "");
    nodes->updateUsedNodeMode(used);
    nodes->updateUnusedNodeMode(unused);
    // Id 12 is Decoder B from the used model, so both models are handed over before it is
    // selected.
    nodes->setSelectNode(12);

    layout->addWidget(groups, 0, Qt::AlignTop);
    layout->addWidget(nodes, 0, Qt::AlignTop);
    layout->addStretch();
    return page;
}

// The panels section passes nullptr because it offers no separate shots. It is registered only if
// the first call succeeds.
const bool registered =
    Gallery::addSection({520, QStringLiteral("Apply, account and colour dialogs"), &buildDialogsPage, &dialogShots})
    && Gallery::addSection({530, QStringLiteral("Group and node panels"), &buildPanelsPage, nullptr});
} // namespace
