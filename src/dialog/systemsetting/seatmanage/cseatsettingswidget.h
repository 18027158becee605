#pragma once
// The seat tab of the settings: the seat list, the current seat's grid of
// screens with its layout, clear and save buttons, and the output nodes that
// are dragged onto the screens. Owns the seat data object, job and observer.

#include <QString>
#include <QWidget>

#include <cstdint>

class CCommonSigSrcListWidget;
class CGroupListHasDeleteWidget;
class CSeatLayoutWidget;
class CSeatSetWidgetJob;
class CSeatSettingObserver;
class CSeatSettingWidgetData;

class CSeatSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSeatSettingsWidget(QWidget* parent = nullptr);
    ~CSeatSettingsWidget() override;

    void getSeatAndNode();
    void setEnableCtl(bool enable);
    void syncCmdReceive();

    CGroupListHasDeleteWidget* seatList() const { return m_pSeatListWidget; }
    CCommonSigSrcListWidget* nodeList() const { return m_pNodeListWidget; }
    CSeatLayoutWidget* layoutWidget() const { return m_pSeatLayoutWidget; }
    CSeatSettingWidgetData* data() const { return m_pData; }

    static constexpr int SEAT_MAX = 65025;

private slots:
    void addGroupBtnClicked();
    void renameGroupName(int64_t groupID);
    void deleteGroupBtnClicked(int64_t groupID);
    void curSeatChange(int64_t groupID);
    void updateNodeList(const QString& text = QString());
    void clearCurGroup();
    void saveCurGroup(bool status);
    void changeLayout();
    void onSeatAllDataBack();
    void onSeatNodeDataBack();

private:
    void updateSeatList();
    void updateSeatLayout();
    void setSeatLayout(const QSize& size);
    void SetSeatOperateBtnRight();

    CGroupListHasDeleteWidget* m_pSeatListWidget = nullptr;
    CCommonSigSrcListWidget* m_pNodeListWidget = nullptr;
    CSeatLayoutWidget* m_pSeatLayoutWidget = nullptr;
    CSeatSettingWidgetData* m_pData = nullptr;
    CSeatSetWidgetJob* m_pSeatJob = nullptr;
    CSeatSettingObserver* m_pSeatSettingObserver = nullptr;
    bool m_bEnable = true;
};
