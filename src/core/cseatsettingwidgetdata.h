#pragma once
// What the seat settings page edits: the operator seats (grids of cells bound
// to output nodes) as a working copy plus the seats as last received, and the
// output nodes split into used and free.
//
// Filled by CSeatSettingObserver on the socket thread and edited by the page
// on the GUI thread: every operation takes the one lock, reads hand out
// copies, and each reply replaces its lists in one locked step. The models
// belong to the GUI thread.

#include "cprotocoldata.h"

#include "core/cnodemode.h"

#include <QSize>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSeatSettingWidgetData
{
public:
    CSeatSettingWidgetData();
    ~CSeatSettingWidgetData();
    CSeatSettingWidgetData(const CSeatSettingWidgetData&) = delete;
    CSeatSettingWidgetData& operator=(const CSeatSettingWidgetData&) = delete;

    // Seats.
    void deleteSeatAllInfo();
    // Keeps only the seat's bound cells inside its grid (see the .cpp), then
    // appends it to the working and the saved list.
    void addSeatAllInfo(const sSeatAllInfo& seat);
    void SortSeatList();
    // A 12006 reply: both lists replaced, cleaned and sorted in one step.
    void replaceSeats(const std::vector<sSeatAllInfo>& seats);
    void updateSeatListModel();
    int GetSeatCount() const;
    QStringList getSeatNameList() const;
    QString getSeatName(qint64 seatID) const;
    void getDefSeatInfo(qint64 seatID, sSeatAllInfo& seatInfo) const;
    // The seat as last received (never edited by the page); false when none.
    bool getBackupSeatInfo(qint64 seatID, sSeatAllInfo& seatInfo) const;
    // A copy of the working list.
    std::vector<sSeatAllInfo> getSeatAllInfo() const;
    bool GetSeatLayout(qint64 seatID, QSize& type) const;
    void setSeatLayout(qint64 seatID, int rowCount, int colCount);
    void RestoreCurSeatData(qint64 seatID);
    bool IsChangedSeatInfo(const sSeatAllInfo& seatInfo) const;
    static bool IsChangedSeatLayoutData(const std::vector<sSeatDecoderInfo>& seat1,
                                        const std::vector<sSeatDecoderInfo>& seat2);
    bool IndexExist(qint64 seatID, int index) const;
    std::string GetNodeSeatName(qint64 decoderID) const;
    void deleteSeat(qint64 seatID);
    void clearCurSeatAllNode(qint64 seatID);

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
    std::string getDecoderIp(qint64 decoderID) const;

    qint64 getCurSeatID() const;
    void setCurSeatID(qint64 seatID);

    QStandardItemModel* getSeatModel() const { return m_pSeatModel.get(); }
    CNodeMode* getUsedNodeModel() const { return m_pUsedNodeModel.get(); }
    CNodeMode* getUnusedNodeModel() const { return m_pUnusedNodeModel.get(); }

private:
    sSeatAllInfo cleanedLocked(const sSeatAllInfo& seat) const;
    std::string nodeSeatNameLocked(qint64 decoderID) const;
    void transferLocked(qint64 notUsedDecoderID, qint64 usedDecoderID);

    mutable std::mutex m_mutex; // std::mutex, as doc/threading.md asks of new locks
    qint64 m_curSeatID = 0;
    std::vector<sSeatAllInfo> vSeatAllInfo;
    std::vector<sSeatAllInfo> vSeatAllInfoBackup;
    sNodeListInfo m_nodeList;
    std::unique_ptr<CNodeMode> m_pUsedNodeModel;
    std::unique_ptr<CNodeMode> m_pUnusedNodeModel;
    std::unique_ptr<QStandardItemModel> m_pSeatModel;
};
