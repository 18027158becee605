#pragma once
// The video-matrix module page: routes input signals to the matrix output
// nodes by drag and drop, unbinds one output or clears all, saves the
// routing as a preset and recalls presets, and switches live preview. The
// manager does the switching; the page sends requests through its job and
// learns of replies through its observer (queued onto the GUI thread).
//
// GUI thread only. The data object is written by the observer on the socket
// thread; the page only reads it through its copying accessors.

#include <QJsonObject>
#include <QWidget>

#include <map>

#include "cprotocoldata.h"

class CInputWidget;
class CMatrixGroupListWidget;
class CMatrixManageObserver;
class CMatrixManageWidgetData;
class CMatrixManageWidgetJob;
class COutputWidget;
class QCheckBox;
class QPushButton;

class CMatrixManageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMatrixManageWidget(QWidget* parent = nullptr);
    ~CMatrixManageWidget() override;

    // The module switcher's calls.
    void getWidgetData();
    void updateWidget();
    void syncCmdReceive();
    // The name of the matrix preset a command of this page named (its body
    // `asked`); empty when the page does not know it.
    QString nameOfItem(int requestCode, const QJsonObject& asked) const;
    void setEnableCtl(bool enable);

    CInputWidget* inputWidget() const { return m_pInputWidget; }
    COutputWidget* outputWidget() const { return m_pOutputWidget; }
    CMatrixGroupListWidget* sceneList() const { return m_pSceneList; }
    CMatrixManageWidgetData* data() const { return m_pData; }
    CMatrixManageObserver* observer() const { return m_pMatrixManageObserver; }
    QCheckBox* previewBox() const { return m_pPriviewBox; }
    QPushButton* clearButton() const { return m_pClearBtn; }
    QPushButton* saveButton() const { return m_pSaveBtn; }

    static const int SCENE_MAX = 128;

private slots:
    void currentSceneChanged(int64_t sceneID);
    void setPreviewState(int state);
    void updateSceneList();
    void updateCurSceneOutputBind();
    void clearOutputBind();
    void saveOutputBind();
    void videoSwitch(sVideoMatrixInfo info);
    void SingleOutputUnbind(int64_t decoderID);
    // The routes of a recalled preset came (12507), answering the recall
    // `serial`: when its wait passed unanswered, it was carried out after all.
    void lateRecallAnswered(quint64 serial);
    // A read of this page that the manager left unanswered, now that it
    // answers again (CMultiDevSyncObserver::sigReadAgain).
    void readAgain(int requestCode);

private:
    QWidget* createHalf(const QString& title, const QString& hint, int marginLeft, QWidget* grid, QWidget* pager);
    QWidget* createOperateBar();
    bool isEditable() const;
    // The outputs' and presets' lines of what has not come yet.
    void showReadStates();

    CMatrixGroupListWidget* m_pSceneList = nullptr;
    QWidget* m_pIntOutputWidget = nullptr;
    QWidget* m_pInputFrame = nullptr;
    QWidget* m_pOutputFrame = nullptr;
    QCheckBox* m_pPriviewBox = nullptr;
    QPushButton* m_pClearBtn = nullptr;
    QPushButton* m_pSaveBtn = nullptr;
    CInputWidget* m_pInputWidget = nullptr;
    COutputWidget* m_pOutputWidget = nullptr;
    CMatrixManageWidgetData* m_pData = nullptr;
    CMatrixManageObserver* m_pMatrixManageObserver = nullptr;
    CMatrixManageWidgetJob* m_pMatrixManageJob = nullptr;
    const int MARGIN_TOP = 28;

    // Recalls whose wait passed with no answer, by serial -> preset: their
    // routes may still come, and then that preset is the current one.
    std::map<quint64, int64_t> m_unansweredRecalls;
    bool m_editable = true;
    // Whether the output nodes and the preset list have come from the
    // manager once, and whether the last read of each was refused (or its
    // answer could not be read) before that.
    bool m_outputsCame = false;
    bool m_presetsCame = false;
    bool m_outputsRefused = false;
    bool m_presetsRefused = false;
};
