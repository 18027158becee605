#pragma once
// What the screen-group settings page edits: the screen groups (LED canvases
// with free channel rectangles, LCD splices of equal cells) with the output
// node bound to each channel, and the output nodes split into used and free.
//
// Filled by CSpliceSettingsObserver on the socket thread and edited by the
// page and its job on the GUI thread: every operation takes the one lock,
// reads hand out copies, and each reply replaces its lists in one locked
// step. The models belong to the GUI thread.

#include "cprotocoldata.h"

#include "core/cnodemode.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class CSpliceSettingsWidgetData
{
public:
    CSpliceSettingsWidgetData();
    ~CSpliceSettingsWidgetData();
    CSpliceSettingsWidgetData(const CSpliceSettingsWidgetData&) = delete;
    CSpliceSettingsWidgetData& operator=(const CSpliceSettingsWidgetData&) = delete;

    // Screen groups.
    void deleteScrnLayoutInfo();
    // A group received without channels first gets an even grid of channels
    // numbered from 1 (see the .cpp); then a copy is appended.
    void addScrnLayoutInfo(sScrnLayoutInfo& scrnLayoutInfo);
    void SortScrnLayoutList();
    // An 11532 reply: the list replaced (walking the reply backwards, so equal
    // names end in reverse reply order) and sorted in one step.
    void replaceScrnLayouts(const std::vector<sScrnLayoutInfo>& layouts);
    QString genDefScrnName() const;
    int GetScrnCount() const;
    QStringList getScrnNameList() const;
    QString getScrnName(qint64 scrnID) const;
    int getScrnType(qint64 scrnID) const;
    bool scrnIsExist(qint64 scrnID) const;
    bool scrnHasBindDecoder(qint64 scrnID) const;
    // A copy of the list.
    std::vector<sScrnLayoutInfo> getAllScrnGroup() const;
    bool getScrnGroup(sScrnLayoutInfo& scrnInfo, qint64 scrnID) const;
    void createScrnGroup(const sScrnLayoutInfo& scrnLayoutInfo);
    bool saveScrnGroup(const sScrnLayoutInfo& scrnLayoutInfo);
    void deleteScrnGroup(qint64 scrnID);
    void ClearScrnGroupDecoder(qint64 scrnID);
    std::string GetNodeScrnName(qint64 decoderID) const;

    // Output nodes.
    void deleteNodeBasicInfo();
    void addUsedNodeInfo(const sNodeBasicInfo& node);
    void addUnusedNodeInfo(const sNodeBasicInfo& node);
    void SortNodeList();
    // A 13019 reply: both node lists replaced and sorted in one step.
    void replaceNodes(const sNodeListInfo& nodes);
    sNodeListInfo getNodeList() const;
    bool updateNodeListModel(const QString& name);
    void transferDecoder(qint64 notUsedDecoderID, qint64 usedDecoderID);
    void deleteSingleUsedDecoderBind(qint64 decoderID);
    void addDecoderToBind(qint64 decoderID);

    // Channels of an even grid over the whole wall, row by row, numbered from 1.
    static std::vector<sChannelInfo> evenGridChannels(const sScrnLayoutInfo& layout);

    CNodeMode* getUsedNodeModel() const { return m_pUsedNodeModel.get(); }
    CNodeMode* getUnusedNodeModel() const { return m_pUnusedNodeModel.get(); }

private:
    std::string nodeScrnNameLocked(qint64 decoderID) const;

    mutable QMutex m_mutex;
    sNodeListInfo m_pNodeList;
    std::vector<sScrnLayoutInfo> vScrnGrpLayoutInfo;
    std::unique_ptr<CNodeMode> m_pUsedNodeModel;
    std::unique_ptr<CNodeMode> m_pUnusedNodeModel;
};
