// Section: the OSD editor (screen group and signal logo) and the
// background-picture editor, opened the way the tool bar and the signal list
// open them, on a sample 1920 x 1080 wall with one window. Without a manager
// the OSD editor opens on a new record, the logo editor reports that it
// cannot load the logo, and the basemap editor that it cannot get its list.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cscrnwidgetdata.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/scrndialog/cbgpicsetdlg.h"
#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"
#include "gallery.h"

namespace {

constexpr qint64 kWall = 7;

CScrnWidgetData* pictureWall()
{
    static CScrnWidgetData* data = [] {
        auto* d = new CScrnWidgetData;
        sScrnBasicInfo wall;
        wall.scrnID = kWall;
        wall.name = QStringLiteral("Lobby");
        d->addScrn(wall);
        d->setCurScrnID(kWall);
        d->addScrnWnd(kWall, sScrnWnd(70, 0, QRect(960, 540, 960, 540), QRect(960, 540, 960, 540), 1, 1));
        return d;
    }();
    return data;
}

void ensureMainWindow()
{
    static MainWindow* window = new MainWindow;
    Q_UNUSED(window)
}

CScrnOSDSetDlg* osdDialog()
{
    ensureMainWindow();
    auto* dlg = new CScrnOSDSetDlg(pictureWall());
    dlg->InitOSDParam(0);
    return dlg;
}

QWidget* buildPictureDialogsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("OSD editor, logo editor and basemap editor")));
    auto* row = new QHBoxLayout;
    auto* result = new QLabel(page);
    auto add = [&](const QString& text, std::function<int()> open) {
        auto* button = new QPushButton(text, page);
        QObject::connect(button, &QPushButton::clicked, page,
                         [result, open] { result->setText(QStringLiteral("Closed with %1").arg(open())); });
        row->addWidget(button);
    };
    add(QStringLiteral("OSD settings"), [] {
        CScrnOSDSetDlg* dlg = osdDialog();
        const int code = dlg->exec();
        delete dlg;
        return code;
    });
    add(QStringLiteral("Logo"), [] {
        ensureMainWindow();
        CScrnOSDSetDlg dlg(nullptr);
        return dlg.InitOSDParam(1) ? dlg.exec() : -1;
    });
    add(QStringLiteral("Basemaps"), [] {
        ensureMainWindow();
        CBgPicSetDlg dlg(pictureWall(), nullptr);
        return dlg.exec();
    });
    row->addWidget(result);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QList<QWidget*> pictureDialogShots()
{
    return {osdDialog()};
}

} // namespace

static const bool registered =
    Gallery::addSection({525, QStringLiteral("Picture dialogs"), &buildPictureDialogsPage, &pictureDialogShots});
