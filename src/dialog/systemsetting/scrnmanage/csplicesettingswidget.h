#pragma once
// The screen-group tab of the settings: the output nodes on the left, and on
// the right either the overview of every wall or the editor of one. Routes
// the overview's and the editor's requests (create, rename, delete, save)
// through the job, shows their outcome and reloads. Owns the screen-group
// data object, job and observer.

#include "cprotocoldata.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class CCommonSigSrcListWidget;
class CScrnGroupPaintWidget;
class CSingleScrnSetWidget;
class CSpliceSetWidgetJob;
class CSpliceSettingsObserver;
class CSpliceSettingsWidgetData;
class QScrollArea;
class QStackedWidget;

class CSpliceSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSpliceSettingsWidget(QWidget* parent = nullptr);
    ~CSpliceSettingsWidget() override;

    void setEnableCtl(bool enable);
    // Another client changed the walls: the page reloads and shows the
    // overview (an open editor is left, its mark or test stopped). The
    // re-read that follows a command of this client's own is made in place.
    void syncCmdReceive();

    CCommonSigSrcListWidget* nodeList() const { return m_pSigSrcListWidget; }
    QStackedWidget* stack() const { return m_StackedWidget; }
    CScrnGroupPaintWidget* overview() const { return m_pScrnGroupWidget; }
    CSingleScrnSetWidget* editor() const { return m_pSingleScrnWidget; }
    CSpliceSettingsWidgetData* data() const { return m_pData; }

    static constexpr int SCREEN_MAX = 128;

public slots:
    void getSpliceLayoutAndNode();

private slots:
    void updateLayoutData();
    void updateNodeData();
    void updateNodeList(const QString& researchName = QString());
    void switch2ScrnGroup();
    void switchSetSingleScrn(int64_t scrnID);
    void switchCreateSingleScrn(int scrnType);
    void addNewScrn();
    void renameScrn(int64_t scrnID);
    void deleteScrn(int64_t scrnID);
    void saveSingleScrnData(sScrnLayoutInfo scrnInfo, bool isSave);

private:
    void updateLayoutGrid();
    // The walls (and, on the overview, the nodes) read again where they are
    // shown, after a command of this client whose answer came late or not
    // within its wait: the editor stays open and sends nothing.
    void rereadInPlace();

    CCommonSigSrcListWidget* m_pSigSrcListWidget = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QStackedWidget* m_StackedWidget = nullptr;
    CScrnGroupPaintWidget* m_pScrnGroupWidget = nullptr;
    CSingleScrnSetWidget* m_pSingleScrnWidget = nullptr;
    CSpliceSettingsWidgetData* m_pData = nullptr;
    CSpliceSettingsObserver* m_pSpliceSetObserver = nullptr;
    CSpliceSetWidgetJob* m_pSpliceJob = nullptr;
};
