#include "dialog/scrn/cscrnloopwidget.h"

#include "core/cscrnwidgetdata.h"
#include "core/pagedatarules.h"
#include "cprotocolDefine.h"
#include "dialog/customUI/claterefusaltip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/cawaitedwalltip.h"
#include "dialog/scrn/cloopitemwidget.h"
#include "dialog/scrn/cviewonlytip.h"
#include "dialog/scrn/cwalllisttip.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/ctoolbutton.h"
#include "ui/listwidget.h"
#include "ui/releaserelay.h"
#include "ui/stackedwidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

CScrnLoopWidget::CScrnLoopWidget(CScrnWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
    , m_pJob(std::make_unique<CScrnWidgetJob>(pData))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pStackWidget = new StackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_pStackWidget->setStyleSheet(QStringLiteral(" StackedWidget#stackedWidget{  background-color: rgb(54, 58, 64);}"));

    m_pEmptyWidget = new QWidget(m_pStackWidget);
    m_pEmptyWidget->setAttribute(Qt::WA_TranslucentBackground);
    auto* emptyLayout = new QVBoxLayout(m_pEmptyWidget);
    emptyLayout->addStretch();
    auto* picture = new QLabel(m_pEmptyWidget);
    picture->setFixedSize(80, 68);
    picture->setStyleSheet(
        QStringLiteral("QLabel{image:none; border-image: url(:/res/res/image/scrntool/loop_empty.svg);}"));
    emptyLayout->addWidget(picture, 0, Qt::AlignHCenter);
    emptyLayout->addSpacing(8);
    auto* text = new QLabel(tr("暂无轮巡"), m_pEmptyWidget);
    text->setStyleSheet(QStringLiteral("QLabel{color: rgb(153, 153, 153);}"));
    emptyLayout->addWidget(text, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();

    m_pLoopList = new ListWidget(m_pStackWidget);
    m_pLoopList->setObjectName(QStringLiteral("loopListWidget"));
    m_pLoopList->setSpacing(1);
    m_pLoopList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLoopList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pLoopList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pStackWidget->addWidget(m_pEmptyWidget);
    m_pStackWidget->addWidget(m_pLoopList);
    layout->addWidget(m_pStackWidget);

    _loopButton = new QPushButton(tr("轮巡设置"), this);
    _loopButton->setObjectName(QStringLiteral("greyButton"));
    _loopButton->setFixedHeight(28);
    layout->addWidget(_loopButton);
    layout->addSpacing(1);

    updateLoopList();
    updateLoopState();
    // Editing starts forbidden; the presets panel passes the operator's right.
    SetHandleRight(false);
    connect(_loopButton, &QPushButton::clicked, this, &CScrnLoopWidget::openLoopEditor);
    connect(_loopButton, &QPushButton::released, this, [this] { postMouseRelease(parentWidget()); });
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal, this,
            &CScrnLoopWidget::loopRequestRefusedLate);
}

CScrnLoopWidget::~CScrnLoopWidget() = default;

void CScrnLoopWidget::SetHandleRight(bool enable)
{
    _handleRight = enable;
    _loopButton->setEnabled(enable);
    for (int row = 0; row < m_pLoopList->count(); ++row) {
        if (auto* widget = qobject_cast<CLoopItemWidget*>(m_pLoopList->itemWidget(m_pLoopList->item(row))))
            widget->button()->setEnabled(enable);
    }
}

void CScrnLoopWidget::setAwaited(bool awaited)
{
    m_awaited = awaited;
}

bool CScrnLoopWidget::isEmptyShown() const
{
    return m_pStackWidget->currentWidget() == m_pEmptyWidget;
}

bool CScrnLoopWidget::mayHandle() const
{
    return _handleRight && m_pData && m_listScrnID == m_pData->getCurScrnID();
}

void CScrnLoopWidget::updateLoopList()
{
    if (!m_pData)
        return;
    m_listScrnID = m_pData->getCurScrnID();
    std::vector<sSceneLoop> loops = m_pData->getScrnLoop(m_listScrnID);
    pagedata::sortByName(loops, &sSceneLoop::name);
    // "No loop" only once the wall's list has come; until then the presets
    // panel says that it is awaited, over an empty list.
    if (loops.empty() && (m_listScrnID <= 0 || m_pData->holdsLoopList(m_listScrnID))) {
        m_pStackWidget->setCurrentWidget(m_pEmptyWidget);
        return;
    }
    m_pStackWidget->setCurrentWidget(m_pLoopList);
    m_pLoopList->clear();
    for (const sSceneLoop& loop : loops) {
        auto* item = new QListWidgetItem(m_pLoopList);
        item->setData(kLoopIdRole, QVariant::fromValue<qint64>(loop.loopID));
        item->setSizeHint(QSize(0, 36));
        auto* row = new CLoopItemWidget(QString::fromStdString(loop.name));
        // Looks as greyed as the settings button; a press still says why.
        row->button()->setEnabled(_handleRight);
        connect(row, &CLoopItemWidget::loopStateChanged, this, &CScrnLoopWidget::onLoopStateChanged);
        m_pLoopList->setItemWidget(item, row);
    }
}

void CScrnLoopWidget::updateLoopState()
{
    if (!m_pData || isEmptyShown())
        return;
    const qint64 running = m_pData->getCurLoop(m_pData->getCurScrnID());
    for (int row = 0; row < m_pLoopList->count(); ++row) {
        QListWidgetItem* item = m_pLoopList->item(row);
        if (auto* widget = qobject_cast<CLoopItemWidget*>(m_pLoopList->itemWidget(item)))
            widget->setStart(item->data(kLoopIdRole).toLongLong() == running);
    }
}

bool CScrnLoopWidget::stopLoop()
{
    if (!mayHandle())
        return false;
    const qint64 scrnID = m_pData->getCurScrnID();
    const qint64 running = m_pData->getCurLoop(scrnID);
    for (int row = 0; row < m_pLoopList->count(); ++row) {
        QListWidgetItem* item = m_pLoopList->item(row);
        if (item->data(kLoopIdRole).toLongLong() != running)
            continue;
        const bool sent = sendLoopRequest(scrnID, running, false);
        LOG_OUTPUT(2, "Loop_Close SetRes: %d, scrnID: %lld, loopID: %lld", sent ? 1 : 0, (long long)scrnID,
                   (long long)running);
        if (!sent)
            return false;
        if (auto* widget = qobject_cast<CLoopItemWidget*>(m_pLoopList->itemWidget(item)))
            widget->setStart(false);
        return true;
    }
    return false;
}

void CScrnLoopWidget::onLoopStateChanged()
{
    auto* row = qobject_cast<CLoopItemWidget*>(sender());
    if (row != nullptr && !_handleRight) {
        if (m_awaited)
            CAwaitedWallTip::show();
        else
            CViewOnlyTip::show();
        return;
    }
    if (!mayHandle() || row == nullptr)
        return;
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < m_pLoopList->count() && item == nullptr; ++i) {
        if (m_pLoopList->itemWidget(m_pLoopList->item(i)) == row)
            item = m_pLoopList->item(i);
    }
    if (item == nullptr)
        return;
    const qint64 scrnID = m_pData->getCurScrnID();
    const qint64 loopID = item->data(kLoopIdRole).toLongLong();
    if (row->isStart()) {
        const bool sent = sendLoopRequest(scrnID, loopID, false);
        LOG_OUTPUT(2, "Loop_Close SetRes: %d, scrnID: %lld, loopID: %lld", sent ? 1 : 0, (long long)scrnID,
                   (long long)loopID);
        if (!sent)
            return;
    } else {
        // The loop's id comes from the list: none from one that may be
        // another wall's (before the stop, which would leave the wall idle).
        if (CWallListTip::shownInDoubt(CWallListTip::EList::loops, scrnID))
            return;
        stopLoop(); // whatever runs now; the start goes out even when this fails
        const bool sent = sendLoopRequest(scrnID, loopID, true);
        LOG_OUTPUT(2, "Loop_Open SetRes: %d, scrnID: %lld, loopID: %lld", sent ? 1 : 0, (long long)scrnID,
                   (long long)loopID);
        if (!sent)
            return;
    }
    updateLoopState();
    emit sigLoopStateChanged();
}

bool CScrnLoopWidget::sendLoopRequest(qint64 scrnID, qint64 loopID, bool open)
{
    if (!m_pData)
        return false;
    // Shown as done before the hand-over: the answer may come before the send returns.
    const quint64 serial = m_pData->beginLoopRequest(scrnID, loopID, open);
    quint64 requestSerial = 0;
    const bool sent = m_pJob->setStartOpenLoop(scrnID, loopID, open, &requestSerial);
    if (!sent)
        m_pData->cancelLoopRequest(serial);
    else
        m_pData->bindLoopRequest(serial, requestSerial); // its answer is handled later, on this thread
    return sent;
}

void CScrnLoopWidget::loopRequestAnswered(qint64 scrnID, qint64 loopID, bool open, int res)
{
    LOG_OUTPUT(res == 0 ? 2 : 3, "%s answered: %d, scrnID: %lld, loopID: %lld", open ? "Loop_Open" : "Loop_Close",
               res, (long long)scrnID, (long long)loopID);
    // The model already shows the wall's loop as before the request; a wall
    // not shown is drawn from it when chosen again.
    if (res == 0 || !m_pData || scrnID != m_pData->getCurScrnID())
        return;
    if (window()->isVisible())
        ToastDialog::popUp(open ? tr("轮巡启动失败") : tr("轮巡停止失败"), e_erro);
    updateLoopState();
    emit sigLoopStateChanged();
}

void CScrnLoopWidget::loopRequestUnsettled(qint64 scrnID, qint64 loopID, bool open)
{
    LOG_OUTPUT(3, "%s not answered: scrnID: %lld, loopID: %lld; the wall's description is read again",
               open ? "Loop_Open" : "Loop_Close", (long long)scrnID, (long long)loopID);
    // The wall's description says which loop runs; a wall not shown is read
    // when chosen again.
    if (!m_pData || scrnID != m_pData->getCurScrnID())
        return;
    (void)m_pJob->getSingleScrnInfo(scrnID, false);
    // The manager may still carry it out: the panel keeps what was asked.
    // The stop of a switch of loops is told with its start, still in flight.
    if (window()->isVisible() && (open || !m_pData->loopStartInFlight(scrnID)))
        CUnansweredTip::show();
}

void CScrnLoopWidget::loopRequestRefusedLate(int requestCode, qint64 scrnID)
{
    if (requestCode != host_start_close_loop || !m_pData)
        return;
    const std::optional<bool> open = m_pData->takeLateRefusedLoopAsk(scrnID);
    const char* asked = !open ? "Loop_Open or Loop_Close" : *open ? "Loop_Open" : "Loop_Close";
    LOG_OUTPUT(3, "%s refused after its wait: scrnID: %lld", asked, (long long)scrnID);
    if (!window()->isVisible())
        return;
    // Which of the wall's requests the refusal answers is in doubt when
    // both a start and a stop are left unanswered: the request's own text.
    const QString text = !open   ? CLateRefusalTip::textFor(requestCode)
                         : *open ? tr("轮巡启动失败")
                                 : tr("轮巡停止失败");
    ToastDialog::popUp(text, e_erro);
}

void CScrnLoopWidget::loopRequestNotDone(qint64 scrnID, qint64 loopID, bool open)
{
    LOG_OUTPUT(3, "%s not done: scrnID: %lld, loopID: %lld; the wall shows what the manager reports",
               open ? "Loop_Open" : "Loop_Close", (long long)scrnID, (long long)loopID);
    if (!m_pData || scrnID != m_pData->getCurScrnID() || !window()->isVisible())
        return;
    // The operator was told when the wait passed that the manager has not
    // answered yet; what is new now is the wall's own state, not the answer.
    ToastDialog::popUp(open ? tr("管理设备报告轮巡未启动") : tr("管理设备报告轮巡未停止"), e_erro);
}

void CScrnLoopWidget::openLoopEditor()
{
    if (!m_pData)
        return;
    using EList = CWallListTip::EList;
    const qint64 scrnID = m_pData->getCurScrnID();
    // Loops saved by another client since the last read are edited too. The
    // answer does not decide: a late list may still come, a refused one
    // leaves the last list read (the refusal is told as every refused read
    // is); the editor's save replaces all the wall's loops, so it opens only
    // on a list the model holds from the manager. A read held back behind
    // another wall's is asked again when that one settles: no failure.
    if (m_pJob->getScrnLoopList(scrnID, true).isUnanswered() && m_pData->holdsLoopList(scrnID)) {
        m_pData->setLoopListReadFailed(scrnID);
        emit sigLoopListReadFailed();
    }
    // The editor names the wall's presets in its steps: it needs both lists.
    for (const EList list : {EList::loops, EList::presets}) {
        const bool loops = list == EList::loops;
        if (loops ? m_pData->holdsLoopList(scrnID) : m_pData->holdsSceneList(scrnID))
            continue;
        const bool refused = loops ? m_pData->loopListRefused(scrnID) : m_pData->sceneListRefused(scrnID);
        CWallListTip::show(CWallListTip::notCome(list, refused));
        LOG_OUTPUT(3, "loop editor of wall %lld not opened: its %s list has not come from the manager",
                   (long long)scrnID, loops ? "loop" : "preset");
        return;
    }
    if (CWallListTip::shownInDoubt(EList::loops, scrnID) || CWallListTip::shownInDoubt(EList::presets, scrnID))
        return;
    // Opened before a list read after the wall's last loop save has come,
    // it waits for one (CLoopSetDlg).
    CLoopSetDlg editor(m_pData);
    editor.setAcceptQuit(false); // OK saves; the editor closes only through Cancel or close
    editor.setFixedSize(928, 682);
    connect(&editor, &CLoopSetDlg::loopsSaved, this, &CScrnLoopWidget::sigLoopsSaved);
    m_editor = &editor;
    if (editor.awaitsLists())
        LOG_OUTPUT(2, "loop editor of wall %lld waits for a loop list read after its last loop save",
                   (long long)scrnID);
    const int result = editor.exec();
    m_editor = nullptr;
    if (result == 0) {
        updateLoopList();
        updateLoopState();
    }
}

void CScrnLoopWidget::listsCame()
{
    if (m_editor)
        m_editor->listsCame();
}

bool CScrnLoopWidget::editorAwaitsLists() const
{
    return m_editor && m_editor->awaitsLists();
}

void CScrnLoopWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QWidget::mouseReleaseEvent(event);
}
