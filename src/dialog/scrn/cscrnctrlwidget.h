#pragma once
// The video-wall page: signal list, workspace container (switch bar, canvas
// frame, tool bar), presets and loops panel, and the preview strip under a
// fold bar; or, when no screen group can be shown, the empty page. It owns
// the workspace model and its observer, loads the screen groups when the
// module switcher shows it, reacts to the manager's wall pushes, applies
// the module right to the panels and wires them to each other.

#include <QJsonObject>
#include <QWidget>

class CFoldOpenButton;
class CPreviewListWidget;
class CScrnEmptyWidget;
class CScrnSceneWidget;
class CScrnWidget;
class CScrnWidgetData;
class CScrnWidgetObserver;
class CSignalListWidget;
class QStackedLayout;

class CScrnCtrlWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPreviewHeightPx = 126;
    static constexpr int kSideWidthPx = 200;

    explicit CScrnCtrlWidget(QWidget* parent = nullptr);
    ~CScrnCtrlWidget() override;

    void updateWidget();
    void setEnableCtl(bool enable);
    void updateSignalWidget();
    void UpdateScrnList();
    void updateScrnWidget();
    void scrnSyncDlg();
    // The name of the preset or loop a command of this page named (its body
    // `asked`, on wall `scrnID`), as the page knows it; empty otherwise.
    QString nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const;
    // The link was made anew: the list of walls and the shown wall's
    // description, lists and switches are read again, in place.
    void readShownAgain();
    // Another client changed the list of walls or a wall's windows: the
    // shown wall is read at once, not after the list's answer.
    void readShownWall();

    // For the shell's registration and the tests.
    CScrnWidgetData* scrnData() const { return m_pScrnData; }
    CScrnWidget* scrnWidget() const { return m_pScrnWidget; }
    CScrnWidgetObserver* scrnObserver() const { return m_pScrnObserver; }
    CSignalListWidget* signalListWidget() const { return m_pSignalListWidget; }
    CScrnSceneWidget* sceneWidget() const { return m_pScrnSceneWidget; }
    CPreviewListWidget* previewWidget() const { return m_pSignalPreviewWidget; }
    CScrnEmptyWidget* emptyWidget() const { return m_pEmptyScrnWidget; }
    CFoldOpenButton* showButton() const { return m_pShowBtn; }
    bool isEmptyPageShown() const;

signals:
    void sigGotoSpliceSet();
    void sigMouseRelease();

public slots:
    void onGetAllScrnListData();
    void onSignalPreviewGroupChanged(int64_t groupId);
    void onPreviewChanged();
    void onSaveScene();
    void clickedShowSignalPreview();
    void onSceneListData();
    void onLoopListData();
    void onStopCurLoop();
    void scrnWndSync(int64_t scrnID);
    void scrnOsdSync(int64_t scrnID);
    void scrnBackPicSync(int64_t scrnID);
    // A read of this page that the manager left unanswered, now that it
    // answers again (CMultiDevSyncObserver::sigReadAgain).
    void readAgain(int requestCode, qint64 scrnID);
    // A read of this page that the manager refused or answered unreadably
    // (CMultiDevSyncObserver::sigReadRefused); the read watch reads it again.
    void readRefused(int requestCode, qint64 scrnID);
    // A read of the shown wall left unanswered within its wait
    // (CReadWatch::readUnanswered); the read watch reads it again.
    void readUnanswered(int requestCode, qint64 scrnID);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onScrnSwitch();
    void applySceneRights();
    bool isScrnModuleEditable() const;

    QStackedLayout* m_pStackedLayout = nullptr;
    CScrnEmptyWidget* m_pEmptyScrnWidget = nullptr;
    QWidget* m_pMultiScrnWidget = nullptr;
    CSignalListWidget* m_pSignalListWidget = nullptr;
    CScrnSceneWidget* m_pScrnSceneWidget = nullptr;
    CScrnWidget* m_pScrnWidget = nullptr;
    CFoldOpenButton* m_pShowBtn = nullptr;
    CPreviewListWidget* m_pSignalPreviewWidget = nullptr;
    CScrnWidgetData* m_pScrnData = nullptr;       // owned
    CScrnWidgetObserver* m_pScrnObserver = nullptr; // owned
};
