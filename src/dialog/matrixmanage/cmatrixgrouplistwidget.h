#pragma once
// Preset column of the matrix page: lists the matrix presets of the page's
// data object with the current one highlighted. A double-click asks the page
// to recall a preset; the context menu renames or deletes one through the
// page's job, after which the preset list is asked for again.

#include <QWidget>

class CListView;
class QLabel;
class CMatrixManageWidgetData;
class CMatrixManageWidgetJob;

class CMatrixGroupListWidget : public QWidget
{
    Q_OBJECT
public:
    CMatrixGroupListWidget(CMatrixManageWidgetData* data, CMatrixManageWidgetJob* job, QWidget* parent = nullptr);

    void updateGroupData();
    CListView* listView() const { return m_pListView; }
    // Whether the preset list has come from the manager: until then a line
    // over the list says that it has not (`refused`: that the manager
    // refused its last read).
    void showReadState(bool came, bool refused);
    // The line's text; empty when hidden.
    QString noteText() const;

    // The menu's two actions (inert while the list is disabled).
    void renameScene(int64_t sceneID);
    void deleteScene(int64_t sceneID);

signals:
    void sigCurrentItemChanged(int64_t sceneID);

private slots:
    void dispalyMenu(int64_t groupID);

private:
    CListView* m_pListView = nullptr;
    QLabel* m_pNote = nullptr;
    CMatrixManageWidgetData* m_pData = nullptr;
    CMatrixManageWidgetJob* m_pJob = nullptr;
};
