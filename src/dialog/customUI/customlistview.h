#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"

class QStandardItemModel;
class ListContentView;
class ListHeaderView;

// Table-like list with check boxes: a header with a select-all box above
// rows of check icon and number, text columns and send, edit and delete
// icons. Each row's id is at Qt::UserRole + 1, its check state at + 2 and
// the text of column n (n from 2) at Qt::UserRole + 1 + n.
class CustomListView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomListView(QWidget* parent = nullptr);

    void SetHeaderLayout(const std::vector<StrIntInfo>& columns);
    void SetHeaderBkGColor(const QColor& color);
    void SetShowSendBtn(bool show);
    void SetEnabled(bool enabled);
    // Ignored while the list is hidden.
    void UpdateListModel(QStandardItemModel* model);
    // False for an empty model; else the ids of the checked rows, in order.
    bool GetSelectIdArray(std::vector<long long>& cmdIDArray) const;
    void ReSizeWidget();

    ListContentView* contentView() const { return _contentView; }
    ListHeaderView* headerView() const { return _headerView; }
    QStandardItemModel* model() const { return _model; }

signals:
    void SigAllSelect(bool state);
    void SigHasItemSelect(bool state);
    void SigListItemClicked(ClickType type, int64_t id);

public slots:
    void AllSelectOrCancel(bool isChecked);
    void OnListItemClicked(ClickType type, int64_t id);

private:
    // Inverts the row whose id is *toggleId (none when null), then counts
    // the checked rows and updates the header.
    void toggleAndRecount(const int64_t* toggleId);

    ListContentView* _contentView;
    ListHeaderView* _headerView;
    const int TABLE_ROW_H = 44;
    QStandardItemModel* _model;
};
