#pragma once
// The preset tree of the preset panel: "All" with the current screen's
// presets, then one folder per preset group with its presets. Built from the
// workspace model on the GUI thread.

#include <QStandardItemModel>

#include <vector>

class CScrnWidgetData;
struct sScrnScene;

class CSceneMode : public QStandardItemModel
{
    Q_OBJECT
public:
    CSceneMode(CScrnWidgetData* pScrnData, QObject* parent = nullptr);
    ~CSceneMode() override;

    void updateTreeMode();
    // True when some preset group of the current screen lacks the preset.
    bool sceneCanAddGroup(qint64 sceneID) const;
    static bool findSceneFromGroup(const std::vector<qint64>& vSceneID, qint64 sceneID);

private:
    QStandardItem* folderItem(const QString& text, qint64 id) const;
    QStandardItem* sceneItem(const sScrnScene& scene) const;

    CScrnWidgetData* m_pScrnData; // not owned, may be null
};
