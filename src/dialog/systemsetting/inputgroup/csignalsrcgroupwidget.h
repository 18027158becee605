#pragma once
// The input-group settings page: the source lists on the left, and either
// the grid of groups or the editor of the open group. It owns the working
// copy of the groups (its data object) and the job that sends the changes.

#include <QWidget>

#include <cstdint>

class CCurGroupWidget;
class CSigSrcGroupWidgetJob;
class CSigSrcListWidget;
class CSignalGroupListWidget;
class CSignalGroupWidgetData;
class QScrollArea;
class QStackedWidget;

class CSignalSrcGroupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSignalSrcGroupWidget(QWidget* parent = nullptr);
    ~CSignalSrcGroupWidget() override;

    void setEnableCtl(bool enable);
    void updateWidget();

    CSignalGroupWidgetData* data() const { return m_pData; }
    QStackedWidget* stackedWidget() const { return m_StackedWidget; }
    CSignalGroupListWidget* groupListWidget() const { return m_pGroupListWidget; }
    CCurGroupWidget* curGroupWidget() const { return m_pCurGroupListWidget; }
    CSigSrcListWidget* sigSrcListWidget() const { return m_pSigSrcListWidget; }

public slots:
    void getWidgetData();
    void switch2GroupList();
    void switch2CurGroup(int64_t groupID);
    void onIpcSignalDataBack();
    void onSignalDataBack();
    void onSignalGroupDataBack();
    void addGroup();
    void saveCurGroup();
    void deleteGroup(int64_t groupID);
    void renameGroupName(int64_t groupID);

private:
    void updateGroupData();
    QStringList takenNames() const;

    QStackedWidget* m_StackedWidget = nullptr;
    QScrollArea* m_pGroupScrollArea = nullptr;
    CSignalGroupListWidget* m_pGroupListWidget = nullptr;
    CCurGroupWidget* m_pCurGroupListWidget = nullptr;
    CSigSrcListWidget* m_pSigSrcListWidget = nullptr;
    CSignalGroupWidgetData* m_pData = nullptr;
    CSigSrcGroupWidgetJob* m_pSigSrcJob = nullptr;
    const int GROUP_MAX = 128;
};
