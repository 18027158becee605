// Section: the small dialogs of the video wall (preset name, guide
// templates, window properties, signal properties, loops, screen picker)
// and the window volume control, on a sample workspace. Without a manager,
// what they send fails quietly or with the dialogs' own warnings.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QModelIndex>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cscrnwidgetdata.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "dialog/scrn/scrndialog/csavescenedlg.h"
#include "dialog/scrn/scrndialog/csignalpropertydlg.h"
#include "dialog/scrn/scrndialog/csplitlinelayoutdlg.h"
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"
#include "dialog/scrn/scrndialog/scrnbtnlistview.h"
#include "dialog/scrn/scrndialog/wndvolumeslider.h"
#include "gallery.h"

namespace {

// Both ids are reused outside sampleWall(): windowDialog() asks for kWindow in the same data
// object, so the sample window has to be stored under this id.
constexpr qint64 kWall = 1;
constexpr qint64 kWindow = 10;

// One sample wall of 3840 x 2160 with a window, six presets and two loops.
CScrnWidgetData* sampleWall()
{
    // The lambda runs on the first call only, and later calls return the same object. The loop and
    // window dialogs therefore share one sample, and a change one of them makes to it is still
    // there when the next one opens. Nothing here deletes it.
    static CScrnWidgetData* data = [] {
        auto* d = new CScrnWidgetData;
        sScrnBasicInfo wall;
        wall.scrnID = kWall;
        wall.name = QStringLiteral("Control room");
        wall.width = 3840;
        wall.height = 2160;
        d->addScrn(wall);
        d->setCurScrnID(kWall);
        // The window covers x 100 to 2020 and y 100 to 1180, so it lies wholly inside the 3840 x
        // 2160 wall. The same rectangle is passed for both QRect arguments.
        d->addScrnWnd(kWall, sScrnWnd(kWindow, 0, QRect(100, 100, 1920, 1080), QRect(100, 100, 1920, 1080), 1, 1));
        const char* names[] = {"Daily watch", "Emergency", "Night shift", "Briefing", "Traffic", "Weather"};
        for (int i = 0; i < 6; ++i) {
            sScrnScene scene;
            // Presets get the ids 100 to 105 in the order of the names array. The loops below
            // refer to them by these numbers, so a reordered array changes what the loops play.
            scene.sceneID = 100 + i;
            scene.name = names[i];
            d->setScrnScene(kWall, scene);
        }
        sSceneLoop day;
        day.loopID = 201;
        day.name = "Day loop";
        // By the numbering above, these are "Daily watch", "Briefing" and "Traffic".
        day.vSceneID = {100, 103, 104};
        sSceneLoop night;
        night.loopID = 202;
        night.name = "Night loop";
        // Only this loop sets a speed; the day loop keeps the default of sSceneLoop.
        night.speed = 60;
        // These are "Night shift" and "Weather". Preset 101, "Emergency", is in neither loop.
        night.vSceneID = {102, 105};
        d->setScrnLoop(kWall, {day, night});
        return d;
    }();
    return data;
}

sSignalInfo sampleSignal()
{
    sSignalInfo signal;
    signal.signalID = 301;
    signal.signalName = "Desk PC";
    signal.nodeName = "Encoder-Desk";
    signal.signalIP = "192.168.10.31";
    signal.status = e_online;
    signal.volume = 50;
    return signal;
}

std::vector<sScrnSwitchBtn> sampleGroups()
{
    return {{1, QStringLiteral("Control room")}, {2, QStringLiteral("Hall A")}, {3, QStringLiteral("hall B")},
            {4, QStringLiteral("Lobby")}};
}

CSaveSceneDlg* saveDialog()
{
    auto* dialog = new CSaveSceneDlg(nullptr);
    dialog->setFixedSize(318, 184);
    // The list leaves a gap at 002, so the sample has taken names on both sides of a free number.
    dialog->setNameList({QStringLiteral("Preset001"), QStringLiteral("Preset003")});
    dialog->setDefaultName(QStringLiteral("Preset"));
    return dialog;
}

CLoopSetDlg* loopDialog()
{
    auto* dialog = new CLoopSetDlg(sampleWall(), nullptr);
    dialog->setAcceptQuit(false);
    dialog->setFixedSize(928, 682);
    return dialog;
}

CWndPropertyDlg* windowDialog()
{
    auto* dialog = new CWndPropertyDlg(sampleWall(), kWindow, nullptr);
    dialog->InitWndData();
    dialog->setFixedSize(374, 256);
    return dialog;
}

CSignalPropertyDlg* signalDialog()
{
    sSignalInfo signal = sampleSignal();
    auto* dialog = new CSignalPropertyDlg(signal, nullptr);
    dialog->setFixedSize(480, 374);
    return dialog;
}

ScrnBtnListView* picker(QWidget* parent)
{
    auto* view = new ScrnBtnListView(parent);
    view->setFixedWidth(228);
    view->SetScrnBtnData(sampleGroups(), 1, 400);
    return view;
}

// Puts a push button into the row and runs the action on each click. The page is the context
// object of the connection, so Qt drops the connection when the page is destroyed and the action
// can't run with a dead result label.
void addButton(QHBoxLayout* row, QWidget* page, const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, page);
    QObject::connect(button, &QPushButton::clicked, page, std::move(action));
    row->addWidget(button);
}

// Runs a heap-allocated dialog to its end, shows the outcome in the label and deletes the dialog,
// so the caller must not touch the pointer afterwards. Callers name the template argument
// explicitly because the compiler can't deduce Dialog through std::function from a lambda.
template<class Dialog>
void runModal(Dialog* dialog, QLabel* result, std::function<QString(Dialog*)> accepted)
{
    const int code = dialog->exec();
    // The value 1 equals QDialog::Accepted; with another code the callback isn't called. It reads
    // its values out of the dialog, so it has to run before the delete below.
    result->setText(code == 1 ? accepted(dialog) : QStringLiteral("Closed"));
    delete dialog;
}

QWidget* buildWallDialogsPage()
{
    // Being a function static, the window is created when the page is first built, when the
    // application object already exists, and a second build of the page reuses it.
    static MainWindow* window = new MainWindow; // toasts and boxes centre on it
    Q_UNUSED(window)
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("Wall dialogs on a sample 3840 x 2160 wall")));
    auto* result = new QLabel(page);
    auto* row = new QHBoxLayout;
    addButton(row, page, QStringLiteral("Save preset"), [result] {
        runModal<CSaveSceneDlg>(saveDialog(), result, [](CSaveSceneDlg* d) {
            QString name;
            bool osd = false, pic = false;
            d->GetSceneParamData(name, osd, pic);
            return QStringLiteral("Preset name: %1").arg(name);
        });
    });
    addButton(row, page, QStringLiteral("Guide templates"), [result] {
        runModal<CSplitlineLayoutDlg>(new CSplitlineLayoutDlg(nullptr), result, [](CSplitlineLayoutDlg* d) {
            // The selected size carries the rows in its width and the columns in its height, the
            // reverse of what one might expect.
            return QStringLiteral("Rows %1, columns %2").arg(d->getSelectType().width()).arg(d->getSelectType().height());
        });
    });
    addButton(row, page, QStringLiteral("Window properties"), [result] {
        runModal<CWndPropertyDlg>(windowDialog(), result, [](CWndPropertyDlg* d) {
            const QRectF r = d->getWndRect();
            return QStringLiteral("Window at %1, %2, %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        });
    });
    addButton(row, page, QStringLiteral("Signal properties"), [result] {
        runModal<CSignalPropertyDlg>(signalDialog(), result, [](CSignalPropertyDlg* d) {
            sSignalInfo signal;
            d->getSignalInfo(signal);
            return QStringLiteral("%1, audio %2, volume %3")
                .arg(QString::fromStdString(signal.signalName))
                .arg(signal.audioType)
                .arg(signal.volume);
        });
    });
    addButton(row, page, QStringLiteral("Loops"), [result] {
        // The dialog offers no single value to show, so accepting it clears the label.
        runModal<CLoopSetDlg>(loopDialog(), result, [](CLoopSetDlg*) { return QString(); });
    });
    QPushButton* pickButton = new QPushButton(QStringLiteral("Screen groups ▾"), page);
    QObject::connect(pickButton, &QPushButton::clicked, page, [result, pickButton] {
        ScrnBtnListView* view = picker(pickButton);
        // Aligns the right edge of the list with that of the button and puts it directly below.
        // With a button 120 wide and the list 228 wide, x is 120 - 228 = -108 in button
        // coordinates, which mapToGlobal() turns into a screen position.
        view->move(pickButton->mapToGlobal(QPoint(pickButton->width() - view->width(), pickButton->height())));
        // The picked index is read while the view still exists. Any other result leaves the label
        // as it was, and the view is deleted either way.
        if (view->exec() == 1)
            result->setText(QStringLiteral("Picked %1").arg(view->GetCurrentIndex().data().toString()));
        delete view;
    });
    row->addWidget(pickButton);
    row->addWidget(result);
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(Gallery::caption(QStringLiteral("WndVolumeSlider (sends nothing until moved)")));
    auto* slider = new WndVolumeSlider(page);
    slider->setFixedSize(WndVolumeSlider::kWidthPx, WndVolumeSlider::kHeightPx);
    slider->SetSignalInfo(sampleSignal());
    layout->addWidget(slider);
    layout->addStretch();
    return page;
}

// Builds one fresh instance of each dialog and returns them without showing them. They have no
// parent, so no other widget deletes them.
QList<QWidget*> wallDialogShots()
{
    CLoopSetDlg* loops = loopDialog();
    // Selects the first loop in advance, since no user clicks a row before the picture is taken.
    loops->loopList()->setCurrentRow(0);
    return {saveDialog(), new CSplitlineLayoutDlg(nullptr), windowDialog(), signalDialog(), loops, picker(nullptr)};
}

} // namespace

// The initialiser runs during static initialisation, and the variable exists only to trigger it.
// Just function pointers are handed over here, because widgets can't be created before the
// application object.
static const bool registered =
    Gallery::addSection({520, QStringLiteral("Wall dialogs"), &buildWallDialogsPage, &wallDialogShots});
