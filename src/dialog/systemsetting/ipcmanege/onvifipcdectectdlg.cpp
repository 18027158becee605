/*
 * Lets a user search for cameras, tick rows in a paged list and add the ticked ones with one
 * shared account. Exec() fills the list from _onvifData and sends a scan; when the observer
 * signals the reply, a queued slot works out the pages again and shows the model. Ticks live in
 * the sIPCInfo stored on the model items, with row 0 as the header row, so changing one means
 * reading, altering and writing back that value. Adding turns the ticked addresses into a queue of
 * closures that timers work through until finishAdd().
 */
#include "dialog/systemsetting/ipcmanege/onvifipcdectectdlg.h"

#include "core/cconfig.h"
#include "core/itemroles.h"
#include "core/onvifipcdlgdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/ipaddressedit.h"
#include "ui/mainwindowlookup.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/customUI/logindialog.h"
#include "dialog/systemsetting/ipcmanege/onvifipclistview.h"
#include "dialog/systemsetting/ipcmanege/onviflistdelegate.h"
#include "job/ipconvifjob.h"
#include "net/cmanagerdetect.h"
#include "observer/cobservercontainer.h"
#include "observer/onvifipcobserver.h"
#include "ui/cborderbutton.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"
#include "ui/windowfill.h"
#include "utils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The same grey as in mainWidget's style sheet, so the strips blend into the frame. Change both
// together.
void setWindowColour(QWidget* widget)
{
    fillWindow(widget, QColor(33, 35, 38));
}
} // namespace

// The Init calls come first because the layout and the connections use the members they set.
// _onvifData is made before the job and the observer, which both take its pointer.
OnvifIpcDectectDlg::OnvifIpcDectectDlg(QWidget* parent)
    : QDialog(parent ? parent : findMainWindow())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and background to this widget; an unqualified rule would
    // reach its children as well.
    mainWidget->setStyleSheet(
        QStringLiteral("#mainWidget{ background: rgba(33, 35, 38, 1);border-radius:8px;border: 1px solid #455265;}"));
    outer->addWidget(mainWidget);
    auto* layout = new QVBoxLayout(mainWidget);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);

    InitTitleWidget(mainWidget);
    InitCrossNetworkWidget(mainWidget);
    InitBtnWidget(mainWidget);
    _onvifIpcListView = new OnvifIpcListView(mainWidget);
    _btnListWIdget = new BtnPageListWidget(mainWidget, false);
    _btnListWIdget->setFixedHeight(30);
    layout->addWidget(_titleWidget);
    layout->addWidget(_crossNetworkWidget);
    layout->addWidget(_btnWidget);
    layout->addSpacing(8);
    layout->addWidget(_onvifIpcListView, 1);
    layout->addSpacing(24);
    layout->addWidget(_btnListWIdget);
    layout->addSpacing(24);
    // Nothing shows the cross-segment panel: every scan uses the plain values.
    _crossNetworkWidget->hide();

    _progressDlg = new CProgressDialog(this);
    _onvifData = std::make_unique<OnvifIpcDlgData>();
    _onvifJob = std::make_unique<IpcOnvifJob>(_onvifData.get());
    _onvifObserver = std::make_unique<OnvifIpcObserver>(_onvifData.get());
    _onvifObserver->SetScanOutstanding(false);
    CObserverContainer::getInstance().addObserver(_onvifObserver.get());

    connect(_closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(_crossNetworkCheck, &QCheckBox::clicked, this, &OnvifIpcDectectDlg::OnEnableCrossNetwork);
    connect(_refreshBtn, &QAbstractButton::clicked, this, &OnvifIpcDectectDlg::ScanOnvifIpcDev);
    connect(_addBtn, &QAbstractButton::clicked, this, &OnvifIpcDectectDlg::AddOnvifIpcDev);
    connect(_onvifIpcListView, &OnvifIpcListView::SigAllCheckChanged, this, &OnvifIpcDectectDlg::AllselectOrCancel);
    connect(_onvifIpcListView, &OnvifIpcListView::SigItemCheck, this, &OnvifIpcDectectDlg::SingleSelectOrCancel);
    connect(_btnListWIdget, &BtnPageListWidget::SigClickPageBtn, this, &OnvifIpcDectectDlg::UpdateOnvifIpcModel);
    connect(this, &OnvifIpcDectectDlg::SigUpdatePageBtns, _btnListWIdget, &BtnPageListWidget::UpdatePageBtns);
    // Emitted on the socket thread.
    connect(_onvifObserver.get(), &OnvifIpcObserver::SigOnvifIpcScanOver, this,
            &OnvifIpcDectectDlg::UpdateOnvifLayoutAndModel, Qt::QueuedConnection);
}

// The observer leaves the container before the unique_ptr members are destroyed, else the
// container would keep a dangling pointer. The progress dialog is a child widget, deleted only in
// the base destructor, so it can still be closed here.
OnvifIpcDectectDlg::~OnvifIpcDectectDlg()
{
    StopProgressDlg();
    CObserverContainer::getInstance().removeObserver(_onvifObserver.get());
}

// The strip is also the drag handle: mousePressEvent() starts a move only inside it.
void OnvifIpcDectectDlg::InitTitleWidget(QWidget* parent)
{
    _titleWidget = new QWidget(parent);
    _titleWidget->setFixedHeight(60);
    setWindowColour(_titleWidget);
    auto* title = new QLabel(tr("在线添加"), _titleWidget);
    title->setFixedHeight(24);
    QFont font = title->font();
    font.setBold(true);
    font.setPixelSize(16);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color:white;"));
    _closeButton = new CToolButton(_titleWidget);
    _closeButton->setFixedSize(24, 24);
    _closeButton->setCloseStyle();
    _closeButton->setIconPath(QStringLiteral(":/res/res/image/common/delete_little.svg"));
    auto* layout = new QHBoxLayout(_titleWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(_closeButton, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void OnvifIpcDectectDlg::InitCrossNetworkWidget(QWidget* parent)
{
    _crossNetworkWidget = new QWidget(parent);
    _crossNetworkWidget->setFixedHeight(78);
    setWindowColour(_crossNetworkWidget);
    auto* grid = new QGridLayout(_crossNetworkWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignTop);
    _crossNetworkCheck = new QCheckBox(tr("跨网段"), _crossNetworkWidget);
    grid->addWidget(_crossNetworkCheck, 0, 0, 1, 3, Qt::AlignLeft);
    const QStringList labels{tr("起始IP"), tr("子网掩码"), tr("跨网段数量")};
    for (int column = 0; column < labels.size(); ++column) {
        auto* label = new QLabel(labels[column], _crossNetworkWidget);
        label->setFixedSize(160, 16);
        label->setStyleSheet(QStringLiteral("color:rgb(204,204,204);"));
        grid->addWidget(label, 1, column);
    }
    _startIP = new IPAddressEdit(_crossNetworkWidget);
    _startIP->SetFixedSize(160, 28);
    const QString proxyIp = CManagerDetect::getInstance()->getproxyIP();
    _startIP->SetText(proxyIp.isEmpty() ? QStringLiteral("192.168.1.1") : proxyIp);
    _netMask = new IPAddressEdit(_crossNetworkWidget);
    _netMask->SetFixedSize(160, 28);
    _netMask->SetText(QStringLiteral("255.255.255.0"));
    _netSegmentNum = new CLineEdit(_crossNetworkWidget);
    _netSegmentNum->setObjectName(QStringLiteral("greyBackgEdit"));
    _netSegmentNum->setFixedSize(160, 28);
    _netSegmentNum->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), _netSegmentNum));
    _netSegmentNum->setRange(1, 8);
    _netSegmentNum->setDefaultValue(1);
    _netSegmentNum->setCharLen(2);
    _netSegmentNum->setText(QStringLiteral("1"));
    grid->addWidget(_startIP, 2, 0);
    grid->addWidget(_netMask, 2, 1);
    grid->addWidget(_netSegmentNum, 2, 2);
    // Must follow the creation of all three edits, which it touches. It sets them to match the
    // unticked check box.
    OnEnableCrossNetwork(false);
}

void OnvifIpcDectectDlg::InitBtnWidget(QWidget* parent)
{
    _btnWidget = new QWidget(parent);
    _btnWidget->setFixedHeight(24);
    setWindowColour(_btnWidget);
    auto* caption = new QLabel(tr("在线设备"), _btnWidget);
    caption->setFixedHeight(24);
    _refreshBtn = new CBorderButton(_btnWidget);
    _refreshBtn->setFixedHeight(24);
    _refreshBtn->setWhiteStyle();
    _refreshBtn->SetMargin(6);
    _refreshBtn->setBtnText(tr("刷新"));
    _refreshBtn->setIconPath(QStringLiteral(":/res/res/image/syssetting/refresh_"));
    _refreshBtn->setLeastWidth(80);
    _addBtn = new CBorderButton(_btnWidget);
    _addBtn->setFixedHeight(24);
    _addBtn->setBlueStyle();
    _addBtn->SetMargin(6);
    _addBtn->setBtnText(tr("添加"));
    _addBtn->setIconPath(QStringLiteral(":/res/res/image/syssetting/add_"));
    _addBtn->setLeastWidth(80);
    auto* layout = new QHBoxLayout(_btnWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(caption, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(_refreshBtn);
    layout->addSpacing(8);
    layout->addWidget(_addBtn);
}

// show() must precede the first fill: UpdateOnvifLayoutAndModel() returns at once while the dialog
// is hidden, and the page size comes from the list's height. Modality is set earlier still, since
// changing it on a visible window has no effect until the next show.
int OnvifIpcDectectDlg::Exec()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    UpdateOnvifLayoutAndModel();
    ScanOnvifIpcDev();
    return exec();
}

// Bad input ends this with a warning before the observer is armed or a request is sent.
void OnvifIpcDectectDlg::ScanOnvifIpcDev()
{
    if (!_onvifJob || isRunning())
        return;
    QString start;
    QString mask;
    int segments = 0;
    if (_crossNetworkCheck->isChecked()) {
        start = _startIP->GetText();
        mask = _netMask->GetText();
        if (!IsValidIP(start)) {
            showMessage(e_warning, tr("起始IP输入非法，请重新输入"));
            return;
        }
        if (!IsValidIP(mask) || !CheckSubnetMask(mask.toStdString())) {
            showMessage(e_warning, tr("子网掩码输入非法，请重新输入"));
            return;
        }
        segments = _netSegmentNum->text().toInt();
    }
    // Armed before sending: the reply may come at once.
    _onvifObserver->SetScanOutstanding(true);
    _onvifJob->ScanOnvifIpc(start, mask, segments);
    // Closed by UpdateOnvifLayoutAndModel() once the queued scan-over signal is delivered from the
    // event loop.
    StartProgressDlg(5);
}

// A scan reply still queued when an add run starts is dropped here, so the model is not rebuilt
// under the run. InitListLayout() comes before the model update because it stores the page size.
void OnvifIpcDectectDlg::UpdateOnvifLayoutAndModel()
{
    if (!isVisible() || isRunning())
        return;
    StopProgressDlg();
    InitListLayout();
    UpdateOnvifIpcModel(0);
}

void OnvifIpcDectectDlg::InitListLayout()
{
    // A page holds the rows that fit, rounded up, plus 10. A list 300 px high gives 300 / 28 =
    // 10.7, so 11 + 10 = 21. Without the cast, integer division would drop the fraction before
    // ceil sees it.
    const int perPage = int(std::ceil(double(_onvifIpcListView->height()) / TABLE_ROW_H)) + 10;
    _onvifData->SetPrePageCount(perPage);
    emit SigUpdatePageBtns(_onvifData->GetIpcCount(), perPage);
}

// Pages count from 1; a lower value, such as the default 0, means the page the button bar is on.
void OnvifIpcDectectDlg::UpdateOnvifIpcModel(int page)
{
    if (page < 1)
        page = _btnListWIdget->GetCurPage();
    _onvifData->UpdateOnvifModel(page);
    _onvifIpcListView->setModel(_onvifData->getModel());
    // The delegate holds this count outside the model, so it has to be reset by hand when the rows
    // change.
    _onvifIpcListView->SetCheckCount(0);
}

void OnvifIpcDectectDlg::OnEnableCrossNetwork(bool enable)
{
    _netSegmentNum->setReadOnly(!enable);
    _startIP->setEnabled(enable);
    _netMask->setEnabled(enable);
}

// Starts at row 1 to pass over the header. Cameras already added get ticked too; GetSelectIpcIP()
// unticks them later. Ticking all in a model of 6 rows gives a count of 5.
void OnvifIpcDectectDlg::AllselectOrCancel(bool checked)
{
    QStandardItemModel* model = _onvifData->getModel();
    for (int row = 1; row < model->rowCount(); ++row) {
        sIPCInfo camera = model->item(row)->data(ItemIdRole).value<sIPCInfo>();
        camera.check = checked;
        model->item(row)->setData(QVariant::fromValue(camera), ItemIdRole);
    }
    SetTableViewHeaderData(checked, checked ? model->rowCount() - 1 : 0);
}

// Counts ticks in the same pass, after the toggle. With 2 of 3 cameras ticked, ticking the third
// gives 3 of 3 and the header gets its tick too.
void OnvifIpcDectectDlg::SingleSelectOrCancel(int64_t ipcID)
{
    QStandardItemModel* model = _onvifData->getModel();
    int checkedRows = 0;
    for (int row = 1; row < model->rowCount(); ++row) {
        sIPCInfo camera = model->item(row)->data(ItemIdRole).value<sIPCInfo>();
        if (camera.signalID == ipcID) {
            camera.check = !camera.check;
            model->item(row)->setData(QVariant::fromValue(camera), ItemIdRole);
        }
        if (camera.check)
            ++checkedRows;
    }
    // With no cameras this is 0, or -1 for an empty model; the rows > 0 test then keeps the header
    // unticked, where 0 == 0 would tick it.
    const int rows = model->rowCount() - 1;
    SetTableViewHeaderData(rows > 0 && checkedRows == rows, checkedRows);
}

// The count goes to the delegate through the view, the tick to row 0 of the model. An empty model
// has no item to write to, hence the early return.
void OnvifIpcDectectDlg::SetTableViewHeaderData(bool isChecked, int count)
{
    _onvifIpcListView->SetCheckCount(count);
    QStandardItemModel* model = _onvifData->getModel();
    if (model->rowCount() == 0)
        return;
    sIPCInfo header = model->item(0)->data(ItemIdRole).value<sIPCInfo>();
    header.check = isChecked;
    model->item(0)->setData(QVariant::fromValue(header), ItemIdRole);
}

// ips must come in empty, because its size becomes the header count. Cameras in state e_add lose
// their tick and are left out, yet still count as rows: with 4 ticked and 1 of them added, ips
// gets 3, and the header is unticked because 3 is not 4.
void OnvifIpcDectectDlg::GetSelectIpcIP(QStringList& ips)
{
    QStandardItemModel* model = _onvifData->getModel();
    int rows = 0;
    int checkedRows = 0;
    for (int row = 1; row < model->rowCount(); ++row) {
        ++rows;
        sIPCInfo camera = model->item(row)->data(ItemIdRole).value<sIPCInfo>();
        if (camera.state == e_add) {
            if (camera.check) {
                camera.check = false;
                model->item(row)->setData(QVariant::fromValue(camera), ItemIdRole);
            }
            continue;
        }
        if (camera.check) {
            ips.append(QString::fromStdString(camera.ip));
            ++checkedRows;
        }
    }
    SetTableViewHeaderData(rows > 0 && checkedRows == rows, ips.size());
}

// The addresses are copied out before the login dialog opens, so a list refreshed meanwhile does
// not change what gets added. Cancelling queues nothing.
void OnvifIpcDectectDlg::AddOnvifIpcDev()
{
    if (isRunning())
        return;
    QStringList ips;
    GetSelectIpcIP(ips);
    if (ips.isEmpty()) {
        showMessage(e_tip, tr("请选择将要添加的IPC"));
        return;
    }
    LoginDialog login;
    login.setFixedSize(348, 248);
    login.SetAccountInfo(CConfig::getInstance()->onvifDefaultUser().toStdString(),
                         CConfig::getInstance()->onvifDefaultPassword().toStdString());
    if (login.exec() != QDialog::Accepted)
        return;
    auto account = std::make_shared<sAccountPsw>();
    login.GetAccountInfo(account->username, account->password);

    // No scan reply may replace the found list while the run works on it.
    _onvifObserver->SetScanOutstanding(false);
    StartProgressDlg(60);
    // Every login first, then every add: the add reads what the login stored.
    for (const QString& ip : ips) {
        // Each step copies the shared account and sets its own ip, so steps do not disturb each
        // other. Cameras A and B give login A, login B, add A, add B.
        m_steps.push_back([this, account, ip] {
            sAccountPsw one = *account;
            one.ip = ip.toStdString();
            // Its result comes to the camera observer, which marks the row.
            (void)_onvifJob->InputAccountPsw(one);
        });
    }
    for (const QString& ip : ips) {
        m_steps.push_back([this, account, ip] {
            sAccountPsw one = *account;
            one.ip = ip.toStdString();
            // The row shows added only once the manager says so; a late
            // answer has the cameras read again.
            (void)_onvifJob->AddOnvifIpcToProxy(one, std::string());
        });
    }
    // Keeps isRunning() true after the last step has left the queue, until finishAdd() clears it.
    m_stepPending = true;
    QTimer::singleShot(0, this, &OnvifIpcDectectDlg::runNextStep);
}

// A run of 4 steps takes 5 calls: the last finds the queue empty and ends the run. The timers have
// this dialog as context, so none fires after it is destroyed.
void OnvifIpcDectectDlg::runNextStep()
{
    if (m_steps.empty()) {
        finishAdd();
        return;
    }
    const std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    QTimer::singleShot(0, this, &OnvifIpcDectectDlg::runNextStep);
}

void OnvifIpcDectectDlg::finishAdd()
{
    // Cleared first, so isRunning() is already false when addFinished is emitted and a listener
    // can close the dialog.
    m_stepPending = false;
    StopProgressDlg();
    UpdateOnvifIpcModel(0);
    _onvifJob->GetIpcSigSrcList();
    emit addFinished();
}

void OnvifIpcDectectDlg::StartProgressDlg(int seconds)
{
    if (!_progressDlg)
        return;
    _progressDlg->initData(0);
    _progressDlg->startProgress(seconds);
    _progressDlg->setWindowModality(Qt::WindowModal);
    _progressDlg->show();
}

void OnvifIpcDectectDlg::StopProgressDlg()
{
    if (!_progressDlg)
        return;
    _progressDlg->StopProgress();
    _progressDlg->close();
}

void OnvifIpcDectectDlg::showMessage(int type, const QString& text)
{
    // Stored before the box opens, so lastMessage() already returns the text while it is up.
    m_lastMessage = text;
    CMessageDialog::showModal(text, EDialogType(type), this);
}

QString OnvifIpcDectectDlg::GetThirdSegmentOfIPAddress(const QString& ipAddress, int index)
{
    const QStringList parts = ipAddress.split(QLatin1Char('.'));
    if (parts.size() < 4 || index < 1 || index > 4)
        return QString();
    return parts.at(index - 1);
}

// The close button and the Escape key come here; a close from the window system arrives at
// closeEvent(), which needs its own test.
void OnvifIpcDectectDlg::reject()
{
    if (isRunning())
        return; // the run ends first
    QDialog::reject();
}

void OnvifIpcDectectDlg::closeEvent(QCloseEvent* event)
{
    if (isRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The title strip sits inside mainWidget, so its rectangle is mapped to dialog coordinates first.
// The stored offset is the cursor relative to the window: a press at global (500, 300) with the
// dialog at (400, 280) stores (100, 20), and moving to (520, 310) then puts the dialog at (420,
// 290).
void OnvifIpcDectectDlg::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() == Qt::LeftButton && QRect(_titleWidget->mapTo(this, QPoint(0, 0)), _titleWidget->size()).contains(event->pos())) {
        _bPress = true;
        _mousePos = event->globalPos() - pos();
    }
    QDialog::mousePressEvent(event);
}

void OnvifIpcDectectDlg::mouseReleaseEvent(QMouseEvent* event)
{
    _bPress = false;
    QDialog::mouseReleaseEvent(event);
}

void OnvifIpcDectectDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The button test stops the drag even if the release went elsewhere and _bPress stayed set.
    if (_bPress && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - _mousePos);
    QDialog::mouseMoveEvent(event);
}

// Centres the dialog after the base class has placed it. screenAt() gives null when the middle
// lies off the screens, and the first screen serves then. The screen's origin counts: an 800 x 600
// dialog on a 1920 x 1080 screen at (1920, 0) goes to (2480, 240).
void OnvifIpcDectectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QPoint centre = mapToGlobal(rect().center());
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (!screen)
        return;
    const QRect geometry = screen->geometry();
    move(geometry.x() + (geometry.width() - width()) / 2, geometry.y() + (geometry.height() - height()) / 2);
}
