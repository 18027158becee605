/*
 * Fits as many wall buttons as the bar's width allows and leaves the rest to the drop-down list.
 * The shown range, m_startShowIndex to m_endShowIndex inclusive, is refitted forwards or
 * backwards, or moved to take in a chosen wall, and updateScrnSwitch rebuilds the buttons from it.
 * A press or a choice in the list marks the button and emits switchScrn; the model's current wall
 * is not changed here. Each step takes the list from the model anew, so stored indexes are clamped
 * before use and walls are told apart by id.
 */
#include "dialog/scrn/cscrnswitchwidget.h"

#include "core/cscrnwidgetdata.h"
#include "dialog/scrn/scrndialog/scrnbtnlistview.h"
#include "globaldef.h"
#include "ui/cautofittextbutton.h"
#include "ui/ctoolbutton.h"

#include <QHBoxLayout>
#include <QModelIndex>

namespace {
constexpr int kDropButtonPx = 32;
constexpr int kListWidthPx = 228;
const char kDropDownIcon[] = ":/res/res/image/common/dropdown.svg";
const char kDropUpIcon[] = ":/res/res/image/common/drop_up.svg";

std::vector<sScrnSwitchBtn> screenList(const CScrnWidgetData* data)
{
    std::vector<sScrnSwitchBtn> list;
    data->getScrnList(list);
    return list;
}
} // namespace

CScrnSwitchWidget::CScrnSwitchWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QFrame(parent)
    , m_pScrnData(pScrnData)
{
    setObjectName(QStringLiteral("scrnSwitchFrame"));
    setStyleSheet(QStringLiteral("#scrnSwitchFrame{background-color: rgb(22, 23, 26);border-left: 0px solid "
                                 "#363B42;border-right:0px solid #363B42;border-top:  0px solid #363B42;}"));
    m_pMeasure = new CAutoFitTextButton(this);
    m_pMeasure->hide();

    m_pDropButton = new CToolButton(this);
    m_pDropButton->setGrayStyle();
    m_pDropButton->setIconPath(QString::fromLatin1(kDropDownIcon));
    m_pDropButton->setFixedSize(kDropButtonPx, kDropButtonPx);
    m_pDropButton->hide();
    connect(m_pDropButton, &CToolButton::clicked, this, &CScrnSwitchWidget::onDropDown);

    m_pHBoxLayout = new QHBoxLayout(this);
    m_pHBoxLayout->setDirection(QBoxLayout::LeftToRight);
    m_pHBoxLayout->setContentsMargins(20, 0, 0, 0);
    m_pHBoxLayout->setSpacing(0);
}

CScrnSwitchWidget::~CScrnSwitchWidget() = default;

int CScrnSwitchWidget::buttonWidth(const QString& name) const
{
    return m_pMeasure->realWidth(name);
}

// Room kept for the drop button even while it is hidden, so the fit does not depend on whether it
// shows. At a g_dpi of 1.25 this is 50.
int CScrnSwitchWidget::reservedWidth() const
{
    return int(40 * g_dpi);
}

int CScrnSwitchWidget::listIndexOf(int64_t scrnID) const
{
    const std::vector<sScrnSwitchBtn> list = screenList(m_pScrnData);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].scrnID == scrnID)
            return int(i);
    }
    return -1;
}

// The list may have shrunk since the range was set: with 3 walls left, a range of 4 to 6 becomes 0
// to 2. An empty list gives 0 to 0, which is no valid index, so callers check the count as well.
void CScrnSwitchWidget::clampRange(size_t count, size_t& start, size_t& end) const
{
    if (start >= count)
        start = 0;
    if (end >= count)
        end = count == 0 ? 0 : count - 1;
}

// Refits from the first index forwards. With a bar of 500, 40 reserved and buttons of 100, four
// fit (440) and a fifth would need 540, so a start of 0 gives an end of 3. If not even one fits,
// the clamped end stays.
bool CScrnSwitchWidget::preCalBtnIndex()
{
    const std::vector<sScrnSwitchBtn> list = screenList(m_pScrnData);
    const size_t count = list.size();
    size_t start = m_startShowIndex;
    size_t end = m_endShowIndex;
    clampRange(count, start, end);
    const int barWidth = rect().width();
    int used = 0;
    size_t fitted = 0;
    for (size_t i = start; i < count; ++i) {
        const int w = buttonWidth(list[i].name);
        if (used + reservedWidth() + w > barWidth)
            break;
        end = i;
        used += w;
        ++fitted;
    }
    // Compared with the whole list, not with what follows the start: walls cut off on the left
    // need the drop button as well.
    const bool drop = fitted < count;
    const bool changed = start != m_startShowIndex || end != m_endShowIndex || drop != m_bShowDropBtn;
    m_startShowIndex = start;
    m_endShowIndex = end;
    m_bShowDropBtn = drop;
    return changed;
}

bool CScrnSwitchWidget::preCalStartBtnIndex()
{
    const std::vector<sScrnSwitchBtn> list = screenList(m_pScrnData);
    const size_t count = list.size();
    size_t start = m_startShowIndex;
    size_t end = m_endShowIndex;
    clampRange(count, start, end);
    const int barWidth = rect().width();
    int used = 0;
    // Counts down with an unsigned index: i is tested before it is lowered, so index 0 is still
    // visited and the loop ends there.
    for (size_t i = end + 1; count > 0 && i-- > 0;) {
        const int w = buttonWidth(list[i].name);
        if (used + reservedWidth() + w > barWidth)
            break;
        start = i;
        used += w;
    }
    const bool changed = start != m_startShowIndex || end != m_endShowIndex;
    m_startShowIndex = start;
    m_endShowIndex = end;
    return changed;
}

// Returns false when the index is shown already. A wall before the range becomes its first button,
// one behind it the last: with 0 to 3 shown, index 5 gives 2 to 5, and the start is then fitted to
// the real widths going back from 5.
bool CScrnSwitchWidget::tryCalStartEnd(size_t index)
{
    if (index >= m_startShowIndex && index <= m_endShowIndex)
        return false;
    if (index < m_startShowIndex) {
        m_startShowIndex = index;
        preCalBtnIndex();
    } else {
        m_startShowIndex += index - m_endShowIndex;
        m_endShowIndex = index;
        preCalStartBtnIndex();
    }
    return true;
}

void CScrnSwitchWidget::updateScrnSwitch(int64_t scrnID)
{
    preCalBtnIndex();
    const std::vector<sScrnSwitchBtn> shown = screenList(m_pScrnData);
    // The same walls, range and choice (a list read again that changed
    // nothing): the buttons stay, nothing blinks.
    QList<QPair<qint64, QString>> built;
    for (size_t i = m_startShowIndex; !shown.empty() && i <= std::min(m_endShowIndex, shown.size() - 1); ++i)
        built.append({shown[i].scrnID, shown[i].name});
    // isVisibleTo, because isVisible is false for the drop button while the bar itself is hidden,
    // and the buttons would then be rebuilt although nothing changed.
    if (!m_vpAutoButton.empty() && built == m_built && scrnID == m_builtChecked
        && m_pDropButton->isVisibleTo(this) == m_bShowDropBtn)
        return;
    m_built = built;
    m_builtChecked = scrnID;
    // Deleting the items leaves their widgets alone: those belong to the bar, so the same drop
    // button can be added again below.
    while (QLayoutItem* item = m_pHBoxLayout->takeAt(0))
        delete item;
    // Later, not at once: the rebuild may run inside a button's own handler.
    for (CAutoFitTextButton* button : m_vpAutoButton) {
        button->hide();
        button->deleteLater();
    }
    m_vpAutoButton.clear();

    const std::vector<sScrnSwitchBtn>& list = shown;
    if (list.empty()) {
        m_pDropButton->hide();
        return;
    }
    const size_t end = std::min(m_endShowIndex, list.size() - 1);
    for (size_t i = m_startShowIndex; i <= end; ++i) {
        auto* button = new CAutoFitTextButton(this);
        button->setFixedHeight(height());
        button->setText(list[i].name);
        button->setData(QVariant::fromValue<qint64>(list[i].scrnID));
        button->setChecked(list[i].scrnID == scrnID);
        connect(button, &CAutoFitTextButton::clicked, this, &CScrnSwitchWidget::onPressDown);
        m_pHBoxLayout->addWidget(button, 0, Qt::AlignBottom);
        // Now, not queued by the layout: the old buttons are hidden already,
        // and a paint in between would show the bar empty.
        button->show();
        m_vpAutoButton.push_back(button);
    }
    m_pHBoxLayout->addStretch();
    m_pHBoxLayout->addWidget(m_pDropButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pDropButton->setVisible(m_bShowDropBtn);
}

void CScrnSwitchWidget::resizeEvent(QResizeEvent* event)
{
    // Both fits run on each resize: a widened bar gains buttons on the right first, then on the
    // left once the list's end is reached. Joining the two calls with || would skip the second.
    const bool forward = preCalBtnIndex();
    const bool backward = preCalStartBtnIndex();
    const int current = listIndexOf(m_pScrnData->getCurScrnID());
    if (current >= 0)
        tryCalStartEnd(size_t(current));
    if (forward || backward)
        updateScrnSwitch(m_pScrnData->getCurScrnID());
    QFrame::resizeEvent(event);
}

void CScrnSwitchWidget::onPressDown()
{
    auto* pressed = qobject_cast<CAutoFitTextButton*>(sender());
    if (!pressed)
        return;
    const qint64 scrnID = pressed->data().toLongLong();
    if (scrnID == m_pScrnData->getCurScrnID())
        return;
    for (CAutoFitTextButton* button : m_vpAutoButton)
        button->setChecked(button == pressed);
    emit switchScrn(scrnID);
}

void CScrnSwitchWidget::onDropDown()
{
    // The list is open already: its nested loop is still running.
    if (m_pDropButton->GetIconPath() == QLatin1String(kDropUpIcon))
        return;
    m_pDropButton->setIconPath(QString::fromLatin1(kDropUpIcon));
    const std::vector<sScrnSwitchBtn> list = screenList(m_pScrnData);
    ScrnBtnListView view(this);
    view.setFixedWidth(kListWidthPx);
    const int containerHeight = parentWidget() ? parentWidget()->height() : height();
    view.SetScrnBtnData(list, m_pScrnData->getCurScrnID(), containerHeight - height());
    const QRect drop = m_pDropButton->geometry();
    view.move(mapToGlobal(QPoint(drop.x() + drop.width() - kListWidthPx, drop.top() + height())));
    if (view.exec() == QDialog::Accepted)
        onMenuTriged(view.GetCurrentIndex());
    m_pDropButton->setIconPath(QString::fromLatin1(kDropDownIcon));
}

void CScrnSwitchWidget::onMenuTriged(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const qint64 chosen = index.data(Qt::UserRole + 1).toLongLong();
    // The drop-down showed a copy of the list, so the wall is looked up by id in the present one.
    // If it has gone meanwhile, nothing is announced.
    const int r = listIndexOf(chosen);
    if (r < 0)
        return;
    const int c = std::max(listIndexOf(m_pScrnData->getCurScrnID()), 0);
    if (r == c)
        return;
    if (tryCalStartEnd(size_t(r))) {
        updateScrnSwitch(chosen);
    } else {
        for (CAutoFitTextButton* button : m_vpAutoButton)
            button->setChecked(button->data().toLongLong() == chosen);
    }
    emit switchScrn(chosen);
}
