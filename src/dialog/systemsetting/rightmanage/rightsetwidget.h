#pragma once
// The list part of the rights selector: builds the rows of one right type
// from the user record it is pointed at and writes every change straight
// back into that record. Sends nothing.

#include <QWidget>

#include "commonDefine.h"
#include "cprotocoldata.h"

class QStandardItemModel;
class RightSetTableview;

class RightSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RightSetWidget(QWidget* parent = nullptr);

    // The record is not owned; it must outlive its use here.
    void SetCurUserInfo(sUserAllProfile* userInfo) { _userInfo = userInfo; }
    void SetCurRightType(ERightType type);
    ERightType rightType() const { return _rightType; }
    void SetModifyRight(bool enable);
    void SetAllDevItem(ERights right);

    RightSetTableview* view() const { return _setTableview; }
    QStandardItemModel* model() const { return _rightModel; }

signals:
    void SigUpdateSelectState(int right);

public slots:
    void OnItemClicked(ERights type, qint64 groupID);
    void OnItemClickEnable(qint64 groupID);

private:
    void UpdateModel();
    void UpdateSelectState();
    void ModifyUserData(int rights, qint64 groupID);
    void setRowRight(int row, int right);

    RightSetTableview* _setTableview = nullptr;
    QStandardItemModel* _rightModel = nullptr;
    ERightType _rightType = e_korvane_right;
    sUserAllProfile* _userInfo = nullptr;
    bool _modifyRight = true;
};
