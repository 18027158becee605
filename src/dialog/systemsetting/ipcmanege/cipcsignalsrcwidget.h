#pragma once
// The IP-camera settings page: search box, tool buttons, the camera table
// and the pager. It owns the page data; the table controller does the work.

#include <QString>
#include <QWidget>

class CResearchEdit;
class CBorderButton;
class BtnPageListWidget;
class CIpcSigSrcListWidget;
class CIpcWidgetData;

class CIpcSignalSrcWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CIpcSignalSrcWidget(QWidget* parent = nullptr);
    ~CIpcSignalSrcWidget() override;

    void setEnableCtl(bool enable);
    // With the extended settings the import and export buttons are shown.
    void setImportExportVisible(bool visible);

    CIpcSigSrcListWidget* listWidget() const { return m_pIpcSigSrcListWidget; }
    BtnPageListWidget* pager() const { return _btnListWIdget; }
    CResearchEdit* searchEdit() const { return m_pResearchEdit; }
    CBorderButton* deleteButton() const { return m_pDeleteBtn; }
    CBorderButton* manualAddButton() const { return _ManualAddBtn; }
    CIpcWidgetData* data() const { return m_pIpcData; }

public slots:
    void getWidgetData();
    void updateWidget();
    void researchIpcSigSrc(QString name);
    void OnUpdateCurPage(int curPage);
    void OnSelectPrePageCount(int count);
    void OnDeleteEnabled(bool enabled);

private:
    CResearchEdit* m_pResearchEdit = nullptr;
    CBorderButton* m_pImportBtn = nullptr;
    CBorderButton* m_pExportBtn = nullptr;
    CBorderButton* _ManualAddBtn = nullptr;
    CBorderButton* _OnlineAddBtn = nullptr;
    CBorderButton* m_pDeleteBtn = nullptr;
    BtnPageListWidget* _btnListWIdget = nullptr;
    CIpcSigSrcListWidget* m_pIpcSigSrcListWidget = nullptr;
    CIpcWidgetData* m_pIpcData = nullptr;
};
