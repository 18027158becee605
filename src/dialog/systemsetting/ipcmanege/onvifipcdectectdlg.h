#pragma once
// Adds cameras that the manager finds by an ONVIF scan: scan (2801), pick
// found addresses, give one camera account, then the manager logs in to each
// (2802) and each camera that accepted is added (3020).
//
// A run of requests goes one request per event-loop turn, so the dialog
// repaints between the waits; Add, Refresh and closing are refused while it
// runs.

#include <QDialog>
#include <QPoint>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "cprotocoldata.h"

class QCheckBox;
class CLineEdit;
class IPAddressEdit;
class CToolButton;
class CBorderButton;
class BtnPageListWidget;
class CProgressDialog;
class OnvifIpcListView;
class IpcOnvifJob;
class OnvifIpcDlgData;
class OnvifIpcObserver;

class OnvifIpcDectectDlg : public QDialog
{
    Q_OBJECT
public:
    explicit OnvifIpcDectectDlg(QWidget* parent = nullptr);
    ~OnvifIpcDectectDlg() override;

    int Exec();
    bool isRunning() const { return !m_steps.empty() || m_stepPending; }

    OnvifIpcListView* listView() const { return _onvifIpcListView; }
    CBorderButton* addButton() const { return _addBtn; }
    CBorderButton* refreshButton() const { return _refreshBtn; }
    OnvifIpcDlgData* data() const { return _onvifData.get(); }
    QString lastMessage() const { return m_lastMessage; }

    void reject() override;

signals:
    void SigUpdatePageBtns(int total, int prePageCount);
    // The add run has ended (tests, the page).
    void addFinished();

private slots:
    void ScanOnvifIpcDev();
    void AddOnvifIpcDev();
    void UpdateOnvifLayoutAndModel();
    void UpdateOnvifIpcModel(int page = 0);
    void OnEnableCrossNetwork(bool enable);
    void AllselectOrCancel(bool checked);
    void SingleSelectOrCancel(int64_t ipcID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void InitTitleWidget(QWidget* parent);
    void InitCrossNetworkWidget(QWidget* parent);
    void InitBtnWidget(QWidget* parent);
    void InitListLayout();
    void GetSelectIpcIP(QStringList& ips);
    void SetTableViewHeaderData(bool isChecked, int count);
    void StartProgressDlg(int seconds);
    void StopProgressDlg();
    void runNextStep();
    void finishAdd();
    void showMessage(int type, const QString& text);
    static QString GetThirdSegmentOfIPAddress(const QString& ipAddress, int index);

    QWidget* _titleWidget = nullptr;
    QWidget* _crossNetworkWidget = nullptr;
    QCheckBox* _crossNetworkCheck = nullptr;
    CLineEdit* _netSegmentNum = nullptr;
    IPAddressEdit* _startIP = nullptr;
    IPAddressEdit* _netMask = nullptr;
    QWidget* _btnWidget = nullptr;
    CToolButton* _closeButton = nullptr;
    CBorderButton* _refreshBtn = nullptr;
    CBorderButton* _addBtn = nullptr;
    OnvifIpcListView* _onvifIpcListView = nullptr;
    BtnPageListWidget* _btnListWIdget = nullptr;
    std::unique_ptr<OnvifIpcDlgData> _onvifData;
    std::unique_ptr<IpcOnvifJob> _onvifJob;
    std::unique_ptr<OnvifIpcObserver> _onvifObserver;
    const int TABLE_ROW_H = 28;
    CProgressDialog* _progressDlg = nullptr;
    QPoint _mousePos;
    bool _bPress = false;

    // The add run: steps still to do, each one request.
    std::deque<std::function<void()>> m_steps;
    bool m_stepPending = false;
    QString m_lastMessage;
};
