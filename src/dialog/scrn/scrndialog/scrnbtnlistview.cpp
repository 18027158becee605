/*
 * Shows a popup with a search edit above a list of screen groups and sizes itself to the rows.
 * SetScrnBtnData comes first: it keeps a copy of the groups, the current ID and the height limit,
 * which each later search reuses. Typing rebuilds the model through fillModel and fixes the height
 * anew. A clicked row is stored and the dialog accepted, after which the caller reads it with
 * GetCurrentIndex.
 */
#include "dialog/scrn/scrndialog/scrnbtnlistview.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "dialog/scrn/scrndialog/customitemdelegate.h"
#include "ui/cresearchedit.h"

namespace {

const QString kSelectedRole = QStringLiteral("selectedItemRole");
const int kSearchHeight = 28;
// Below the search edit: 6 px of list padding and the 22 px of spacing and separator.
const int kListExtra = 6 + 22;
// Used when no row matches: the list is hidden, so its 6 px of padding drop out.
const int kEmptyExtra = 22;

} // namespace

ScrnBtnListView::ScrnBtnListView(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Lets the corners outside mainWidget's rounded border show what lies behind the popup.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setStyleSheet(QStringLiteral(
        "#mainWidget{ background: rgba(33, 35, 38, 1);border-radius:12px;border: 1px solid #455265}"));
    outer->addWidget(mainWidget);

    auto* layout = new QVBoxLayout(mainWidget);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addSpacing(10);
    _scrnResearch = new CResearchEdit(mainWidget);
    _scrnResearch->setFixedSize(204, kSearchHeight);
    _scrnResearch->setPlaceholderText(tr("搜索"));
    // Not focused when the popup opens: a click puts the focus there.
    _scrnResearch->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(_scrnResearch, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    _lineLabel = new QLabel(mainWidget);
    _lineLabel->setObjectName(QStringLiteral("lineLabel"));
    _lineLabel->setFixedHeight(1);
    _lineLabel->setStyleSheet(QStringLiteral("QLabel#lineLabel{ background-color: #455265; }"));
    layout->addWidget(_lineLabel);
    _listView = new QListView(mainWidget);
    _listView->setObjectName(QStringLiteral("scrnPickList"));
    _listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _listView->setItemDelegate(new CustomItemDelegate(_listView));
    _listView->setStyleSheet(QStringLiteral(
        "QListView{ background-color: transparent;border: none; border-radius:12px;padding-top:2px; "
        "padding-bottom:2px; } QListView::item{ padding-left: 21px; }"));
    layout->addWidget(_listView, 0, Qt::AlignHCenter);
    _model = new QStandardItemModel(this);
    _listView->setModel(_model);

    connect(_scrnResearch, &QLineEdit::textChanged, this, &ScrnBtnListView::OnResearchScrnName);
    connect(_listView, &QListView::clicked, this, &ScrnBtnListView::OnScrnSelected);
}

namespace {
// Rebuilds the rows in the order of the groups, keeping names that contain the filter; an empty
// filter keeps all. Case counts: "Hall" finds "Hall A" but not "hall B". A filtered row number is
// no index into the groups, so the ID travels with the item under UserRole + 1.
void fillModel(QStandardItemModel* model, const std::vector<sScrnSwitchBtn>& groups, int64_t curID, const QString& filter)
{
    model->clear();
    for (const sScrnSwitchBtn& group : groups) {
        if (!filter.isEmpty() && !group.name.contains(filter, Qt::CaseSensitive))
            continue;
        auto* item = new QStandardItem(group.name);
        // The explicit qint64 fixes the type held in the variant, whatever type int64_t is on the
        // platform.
        item->setData(QVariant::fromValue<qint64>(group.scrnID), Qt::UserRole + 1);
        // Only the current group carries the marker under UserRole; other rows have no data there.
        if (group.scrnID == curID)
            item->setData(kSelectedRole, Qt::UserRole);
        model->appendRow(item);
    }
}
} // namespace

void ScrnBtnListView::SetScrnBtnData(const std::vector<sScrnSwitchBtn>& list, int64_t curScrnID, int viewMaxHeight)
{
    _vSwitchBtn = list;
    _curSelectID = curScrnID;
    _viewMaxHeight = viewMaxHeight;
    fillModel(_model, _vSwitchBtn, _curSelectID, QString());
    const int rows = _model->rowCount();
    const int rowHeight = rows > 0 ? _listView->sizeHintForRow(0) : 0;
    // Takes the first row's height for all rows. Five rows of 30 need 28 + 150 + 28 = 206, which a
    // limit of 200 cuts to 200, leaving the list to scroll. No groups gives 56.
    setFixedHeight(qMin(kSearchHeight + rows * rowHeight + kListExtra, _viewMaxHeight));
}

// Filters the stored groups, not the rows on show, so shortening the text brings rows back. Before
// SetScrnBtnData has run the limit is 0, and so would be the height.
void ScrnBtnListView::OnResearchScrnName(QString text)
{
    fillModel(_model, _vSwitchBtn, _curSelectID, text);
    const int rows = _model->rowCount();
    // Without a match the separator and list are hidden and the popup shrinks to 28 + 22 = 50.
    // Three rows of 30 give 28 + 90 + 28 = 146.
    int height = kSearchHeight + kEmptyExtra;
    _lineLabel->setVisible(rows > 0);
    _listView->setVisible(rows > 0);
    if (rows > 0)
        height = kSearchHeight + rows * _listView->sizeHintForRow(0) + kListExtra;
    setFixedHeight(qMin(height, _viewMaxHeight));
}

void ScrnBtnListView::OnScrnSelected(const QModelIndex& index)
{
    // Stored before accept, so it is ready when the dialog returns. It is a plain index into the
    // model, and the next fillModel clears that model, so the caller must read the row's data
    // before then. A rejection leaves the earlier value in place.
    _scrnIndex = index;
    accept();
}

// Replaces QWidget's handler, which closes a popup as soon as the mouse is pressed outside it;
// here that waits for the release.
void ScrnBtnListView::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void ScrnBtnListView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    // The position is relative to the popup, and an open popup also receives mouse events from
    // outside its area. A release inside, beside the list, leaves it open.
    if (!rect().contains(event->pos()))
        reject();
}
