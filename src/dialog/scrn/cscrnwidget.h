#pragma once
// The middle column of the video-wall page: screen-group switch bar, canvas
// frame and tool bar. It routes their signals between them and to the page,
// applies the edit permission to the canvas and the tool bar, and turns a
// screen-group choice into a model change and a request for that group.
//
// Switching is two-phase: the model names the new group at once and the
// canvas shows it from what the model last knew of it (nothing, for a group
// never described), marked as awaited once the wait is noticeable; the
// group's description then redraws it (refreshScrn). Nothing of the group
// shown before stays under the new group's tab. While awaited, canvas and
// tool bar take no edits: they would act on a layout the manager may have
// changed meanwhile. An edit tried then says so (not the rights tip).

#include <QWidget>

class CScrnMainWidget;
class CScrnSwitchWidget;
class CScrnToolWidget;
class CScrnWidgetData;
class QTimer;
class QVBoxLayout;

class CScrnWidget : public QWidget
{
    Q_OBJECT
public:
    CScrnWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnWidget() override;

    void setEnableCtl(bool enable);
    void refreshScrnSwitchWidget();
    void refreshScrn(int64_t scrnID);
    // Shows the model's current group as awaited when the canvas shows, or
    // awaits, another one (the list of groups chose another current group).
    void followCurrentScrn();
    void sceneOpened(int64_t sceneID);
    void setToolBarAndLoopTipsState(bool enable);
    void onUpdateSignalComboBox();
    void getScrnCurOSDUsedInfo();
    void getScrnCurBackPicEnable();
    // The manager refused the awaited or shown wall's description, or sent
    // one that cannot be read: the note says so at once (the read watch reads
    // it again). A shown wall keeps its layout and stays editable meanwhile.
    void scrnReadRefused(int64_t scrnID);

    // Editing allowed: full rights on the module and the shown group, and
    // the canvas shows the group the model names.
    bool editPermission() const;
    // The canvas shows the group the model names and the account may only
    // look at it (module or group rights short of full).
    bool viewOnly() const;

    CScrnSwitchWidget* switchBar() const { return m_pScrnSwitchWidget; }
    CScrnMainWidget* mainWidget() const { return m_pScrnMainWidget; }
    CScrnToolWidget* toolBar() const { return m_pScrnToolWidget; }
    // The group shown while its description is awaited; 0 when none is.
    int64_t awaitedScrnID() const { return m_awaitedScrnID; }

    // An answer quicker than this shows no waiting note.
    static constexpr int kWaitNoteDelayMs = 400;

signals:
    void saveScene();
    void sigScrnSwitch();
    // A group was chosen; until its description arrives nothing may be edited.
    void sigScrnSwitchPending();
    void sigStopCurLoop();
    void sigPreviewChanged();
    void signalPreviewGroupChanged(qint64 groupId);

private:
    void onWndPropertyChanged(int property, qint64 wndID);
    void onSwitchScrn(int64_t scrnID);
    void awaitCurrentScrn();

    CScrnSwitchWidget* m_pScrnSwitchWidget = nullptr;
    CScrnMainWidget* m_pScrnMainWidget = nullptr;
    CScrnToolWidget* m_pScrnToolWidget = nullptr;
    QVBoxLayout* m_pVBoxLayout = nullptr;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    int64_t m_shownScrnID = 0;              // the group the canvas was last rebuilt for from its reply
    int64_t m_awaitedScrnID = 0;            // the group shown until its reply comes
    bool m_awaitedRefused = false;          // its read was refused or unreadable
    QTimer* m_pWaitNoteTimer = nullptr;
};
