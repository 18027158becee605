#include "dialog/scrn/scrndialog/scrnbtnlistview.h"

#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "ui/cresearchedit.h"

ScrnBtnListView::ScrnBtnListView(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    _scrnResearch = new CResearchEdit(this);
    _lineLabel = new QLabel(this);
    _listView = new QListView(this);
    _model = new QStandardItemModel(this);
    layout->addWidget(_scrnResearch);
    layout->addWidget(_lineLabel);
    layout->addWidget(_listView);
    connect(_listView, &QListView::clicked, this, &ScrnBtnListView::OnScrnSelected);
}

void ScrnBtnListView::SetScrnBtnData(const std::vector<sScrnSwitchBtn>& list, int64_t curScrnID, int viewMaxHeight)
{
    _vSwitchBtn = list;
    _curSelectID = curScrnID;
    _viewMaxHeight = viewMaxHeight;
    OnResearchScrnName(QString());
}

void ScrnBtnListView::OnResearchScrnName(QString text)
{
    _model->clear();
    for (const sScrnSwitchBtn& btn : _vSwitchBtn) {
        if (!text.isEmpty() && !btn.name.contains(text))
            continue;
        auto* item = new QStandardItem(btn.name);
        item->setData(QVariant::fromValue<qint64>(btn.scrnID), Qt::UserRole + 1);
        _model->appendRow(item);
    }
    _listView->setModel(_model);
}

void ScrnBtnListView::OnScrnSelected(const QModelIndex& index)
{
    _scrnIndex = index;
    accept();
}

void ScrnBtnListView::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void ScrnBtnListView::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    if (!rect().contains(event->pos()))
        reject();
}
