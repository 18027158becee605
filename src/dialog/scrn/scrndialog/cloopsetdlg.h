#pragma once
// Editor of the preset loops of the current screen group: add, rename and
// delete loops, set each loop's dwell time, choose and order its presets.
// Everything is edited on a working copy; OK saves the whole list of the
// group's loops in one request, then re-reads them. The loop running on the
// group when the dialog opens stays locked.
//
// The save replaces every loop of the group on the manager, so the working
// copy starts from the group's loop list as read from the manager: opened
// while the model holds none for the group (its read refused, dropped or not
// answered yet), the editor saves nothing and says that the list has not
// come. The list must also have been read after this client's last loop save
// of the group was answered (CScrnWidgetData::loopListReadAfterLastSave),
// else the save would undo that one: opened before such a list has come, the
// editor waits for it (empty, OK off, its tip line says so) and is filled
// when it comes (listsCame); a save of the group sent meanwhile by another
// part of this client (a preset delete's clean-up) has OK wait the same way,
// and so does a working copy taken from a list later found in doubt (it may
// be another wall's): the editor waits for the list read again.
// A save the manager answers after its wait is told when its answer comes
// (the editor stays open, as OK keeps it); until then OK sends nothing more
// and says that the save still waits for the manager. Its late answer is
// told once, a success, a refusal or an answer that cannot be read (told as
// not confirmed, never as a failure): by the editor while it is open, by
// the main window's toast once it is closed (CLateRefusalTip::leaveTo).
// While the editor waits for its lists, Enter closes it nowhere: Cancel is
// no default button then (the frame's close button never is).
// A step is one of the group's presets: one whose preset the group no
// longer holds is neither shown nor saved, so the editor needs the group's
// preset list too. The group is the one current when the editor opens.

#include <vector>

#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/ccustomdialog.h"

class CLineEdit;
class LoopSceneListView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;

class CLoopSetDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CLoopSetDlg(CScrnWidgetData* pData, QWidget* parent = nullptr);

    void onOK() override;
    void onCancel() override {}

    // A loop or preset list came, or one is read again: an editor that
    // waits for its lists is filled once the group's are fit to save from.
    // An editor filled from the list the group keeps, when that list is
    // found in doubt (CScrnWidgetJob::listInDoubt), drops its working copy
    // and waits the same way for the list read again.
    void listsCame();
    // Waits for the group's lists (see the class comment).
    bool awaitsLists() const { return m_awaitingLists; }
    // A save OK sent is left unanswered still (its wait passed).
    bool saveUnanswered() const;

    // For tests and the gallery.
    QListWidget* loopList() const { return m_pLoopWidgetList; }
    LoopSceneListView* curSceneList() const { return m_pCurSceneList; }
    LoopSceneListView* allSceneList() const { return m_pAllSceneList; }
    QStandardItemModel* curSceneModel() const { return _curSceneModel; }
    QStandardItemModel* allSceneModel() const { return _allSceneModel; }
    CLineEdit* speedEdit() const { return m_pLoopSpeed; }
    QPushButton* addButton() const { return m_pAddButton; }
    QPushButton* leftButton() const { return pLeftButton; }
    QPushButton* rightButton() const { return pRightButton; }
    QCheckBox* curSelectAllBox() const { return m_pCurLoopSceneCheckBox; }
    QCheckBox* allSelectAllBox() const { return m_pAllSceneCheckBox; }
    QLabel* curCountLabel() const { return m_pCurSceneCount; }
    QLabel* allCountLabel() const { return m_pAllSceneCount; }
    QPushButton* okButton() const { return m_pSureButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    // The tip line's text while it shows, else empty.
    QString tipShown() const;
    const std::vector<sSceneLoop>& workingLoops() const { return m_loopDataTemp; }
    // The working copy started from the group's loop and preset lists read
    // from the manager.
    bool startsFromHeldList() const { return m_listHeld; }

    static const int SCENE_MAX = 3000;
    static const int LOOP_MAX = 16;

signals:
    // OK handed a save of the group's loops to the manager (answered or not).
    void loopsSaved();

private slots:
    void deleteLoop(int index);
    // COpenRequests::lateAnswered: the editor's own save answered late.
    void saveAnsweredLate(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable);
    void onLeftBtnClicked();
    void onRightBtnClicked();
    void onAddNewLoop();
    void onLoopEditFinish();
    void onLoopChanged();
    void onLoopSpeedChanged();
    void OnAllSceneItemStateChanged(int64_t sceneID);
    void OnCurSceneItemStateChanged(int64_t sceneID);
    void UpdateCurSceneSelectedInfo();
    void UpdateAllSceneSelectedInfo();

private:
    // What a save is told: carried out, or answered with what cannot be
    // read (it may or may not have been carried out); the main window's
    // toast tells a late one in these words once the editor is closed.
    static QString saveDoneText();
    static QString saveUnsureText();
    QWidget* initLoopList();
    QWidget* initCurLoop();
    QWidget* initAllScene();
    void updateLoopList();
    void updateCurScene();
    void updateAllScene();
    void updateLoopSpeed();
    void onAllSceneSelAll(bool checked);
    void onCurLoopSelAll(bool checked);
    sSceneLoop* getCurLoop(int64_t loopID);
    bool IsFindFromLoop(int64_t sceneID);
    void UpdateCurSceneData();
    void UpdateEnableState();
    QString genLoopName() const;
    bool isDuplicateName(const QString& name) const;
    void addLoopRow(const sSceneLoop& loop, int index);
    sSceneLoop* currentLoop();
    void sortLoops();
    // Takes out of the working copy every step whose preset the wall does
    // not hold (deleted meanwhile, with the loops kept).
    void dropStepsNotHeld();
    // The group's loop and preset lists are held, read after its last loop
    // save, and not in doubt.
    bool listsFit() const;
    // Starts the working copy from the group's lists, or waits for them.
    void fillOrAwait();
    void showAwaiting(bool awaiting);
    // The tip line: the lists awaited, else the save unanswered when OK was
    // pressed meanwhile (`saveWaitTold`), else hidden.
    void showTip();

    QWidget* m_pLoopList = nullptr;
    QWidget* m_pCurLoopScene = nullptr;
    QWidget* m_pAllScene = nullptr;
    QListWidget* m_pLoopWidgetList = nullptr;
    LoopSceneListView* m_pCurSceneList = nullptr;
    LoopSceneListView* m_pAllSceneList = nullptr;
    CLineEdit* m_pLoopSpeed = nullptr;
    QPushButton* pLeftButton = nullptr;
    QPushButton* pRightButton = nullptr;
    QPushButton* m_pAddButton = nullptr;
    QCheckBox* m_pCurLoopSceneCheckBox = nullptr;
    QCheckBox* m_pAllSceneCheckBox = nullptr;
    QLabel* m_pCurSceneCount = nullptr;
    QLabel* m_pAllSceneCount = nullptr;
    CScrnWidgetData* m_pData = nullptr; // not owned
    qint64 m_scrnID = 0;     // the group edited
    bool m_listHeld = false; // see startsFromHeldList
    bool m_awaitingLists = false;
    bool m_doubted = false;         // the list it was filled from was found in doubt: it waits for the one read again
    quint64 m_filledListSerial = 0; // CScrnWidgetData::loopListSerial of the list the working copy was taken from
    quint64 m_loopSavesSeen = 0; // CScrnWidgetData::loopSaveCount when the working copy was taken or saved
    quint64 m_unansweredSave = 0; // the serial of OK's save left unanswered (0: none)
    bool m_saveWaitTold = false;    // OK pressed while that save is unanswered: the tip line says so
    std::vector<sSceneLoop> m_loopDataTemp;
    QStandardItemModel* _curSceneModel = nullptr;
    QStandardItemModel* _allSceneModel = nullptr;
    int64_t m_curStartLoopID = 0;
    int64_t m_curSelectLoopID = 0;
    bool m_bFillingCurScene = false; // the middle list is being rebuilt from the loop
};
