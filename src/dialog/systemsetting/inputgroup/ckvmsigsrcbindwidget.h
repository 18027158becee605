#pragma once
// The KVM-binding settings page: KVM signal sources on the left (add,
// rename, delete), the selected one's grid in the middle, the signals and
// cameras to drag onto it on the right. Grid edits stay in the page's data
// until Save sends the whole source; list changes are sent at once.
//
// Owns its data object, job and observer. GUI thread; list replies arrive
// queued from the socket thread.

#include <QSize>
#include <QWidget>

#include <cstdint>

class CGroupListHasDeleteWidget;
class CKvmBindObserver;
class CKvmBindWidgetData;
class CKvmBindWidgetJob;
class CKvmLayoutWidget;
class CKvmNodeListWidget;

class CKvmSigSrcBindWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CKvmSigSrcBindWidget(QWidget* parent = nullptr);
    ~CKvmSigSrcBindWidget() override;

    CGroupListHasDeleteWidget* bindListWidget() const { return m_pBindListWidget; }
    CKvmNodeListWidget* nodeListWidget() const { return m_pNodeListWidget; }
    CKvmLayoutWidget* layoutWidget() const { return m_pKvmLayoutWidget; }
    CKvmBindWidgetData* data() const { return m_pKvmData; }

public slots:
    void syncCmdReceive();
    // Asks for the KVM signal sources; only while the page shows.
    void getWidgetData();
    void onKvmBindDataBack();
    void onKvmNodeDataBack();
    void updateKvmList();
    void updateNodeList();
    void clearCurGroup();
    void saveCurGroup();
    void changeLayout();
    void addGroupBtnClicked();
    void renameGroupName(int64_t kvmID);
    void deleteGroupBtnClicked(int64_t kvmID);
    void switchKvm(int64_t kvmID);
    void setEnableCtl(bool enable);
    // width = rows, height = columns; the former bindings are dropped.
    void setKvmLayout(QSize size);
    void clearCurBind();

private:
    CGroupListHasDeleteWidget* m_pBindListWidget = nullptr;
    CKvmNodeListWidget* m_pNodeListWidget = nullptr;
    CKvmLayoutWidget* m_pKvmLayoutWidget = nullptr;
    CKvmBindWidgetData* m_pKvmData = nullptr;
    CKvmBindObserver* m_pKvmBindObserver = nullptr;
    CKvmBindWidgetJob* m_pKvmJob = nullptr;
    bool m_bEditable = true;
};
