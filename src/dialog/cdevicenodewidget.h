#pragma once
// The Node tab of the settings: every encoder and decoder node the manager
// reports, filtered by type or by mode (one filter at a time), with a Refresh
// button. The list lives in the device-node store, filled by the page's node
// observer; a poller owned by the page asks for it every 5 s while the page
// exists.
//
// GUI thread; the observer's notice arrives queued from the socket thread.

#include <QWidget>

#include "commonDefine.h"

class CDeviceCtrlObserver;
class CNodeHeaderView;
class CNodeTableView;
class CProgressDialog;
class CTimingGetNode;
class QPushButton;

class CDeviceNodeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CDeviceNodeWidget(QWidget* parent = nullptr);
    ~CDeviceNodeWidget() override;

    void updateDeviceInfo();
    void setEnableCtl(bool enable);

    // Spinner time before a Refresh sends (tests shorten it).
    void setRefreshWaitSec(double sec) { m_refreshWaitSec = sec; }
    QPushButton* refreshButton() const { return m_pFreshBtn; }
    CNodeHeaderView* header() const { return m_pNodeHeader; }
    CNodeTableView* table() const { return m_pScanTable; }
    CProgressDialog* progressDialog() const { return _progressDlg; }
    ENodeType typeFilter() const { return _typeIndex; }
    int modeFilter() const { return _modeIndex; }

public slots:
    void getWidgetData();
    void receiveDevicereturn();
    void allTypeStateChanged(int state);
    void allModelStateChanged(int index);

private:
    void resetTableContent();

    QPushButton* m_pFreshBtn = nullptr;
    CNodeHeaderView* m_pNodeHeader = nullptr;
    CNodeTableView* m_pScanTable = nullptr;
    CDeviceCtrlObserver* m_pDeviceCtrlObserver = nullptr;
    CTimingGetNode* m_pGetNode = nullptr;
    ENodeType _typeIndex = e_allNode;
    int _modeIndex = 0;
    CProgressDialog* _progressDlg = nullptr;
    double m_refreshWaitSec = 0.4;
};
