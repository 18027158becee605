#pragma once
// The process-wide store of input signals and input groups, filled from the
// signal list reply (13002) on the socket thread and read everywhere.
//
// Threads (doc/threading.md): one lock; each list is an immutable snapshot
// that a refill replaces as a whole, so readers walk their own snapshot with
// no lock held and never see a half-filled or unsorted list. Both lists are
// kept in the program's name order (stable: equal names keep reply order);
// each group's members too. Each signal list comes with an index by id (and
// of the clip of each main signal), made once per list, so the look-ups by
// id that the pages make for every row cost the same with 20,000 signals as
// with 20.

#include <QRect>
#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cprotocoldata.h"
#include "snapshot.h"

class CSignalSource
{
public:
    using SignalSnapshot = Snapshot<sSignalInfo>;
    using GroupSnapshot = Snapshot<sSignalGroupInfo>;

    static CSignalSource* getInstance();

    // What a refill found changed against the lists it replaced.
    struct RefillResult
    {
        bool signalsChanged = false;
        bool groupsChanged = false;
    };
    // Replaces signals and groups from one 13002 reply in one step: signals
    // sorted, groups sorted with their members (by the names of the new
    // signals and of the camera store). The change tests compare the sorted
    // new lists with the old ones, so member order alone is never a change.
    RefillResult refill(const std::vector<sSignalInfo>& signalList,
                        const std::vector<sSignalGroupInfo>& groupList);

    // Change tests against the current lists; the groups of `list` are put
    // in the store's member order before they are compared.
    bool signalHasChange(const std::vector<sSignalInfo>& list) const;
    bool signalGroupHasChange(const std::vector<sSignalGroupInfo>& list) const;
    // 0: no entry of `list` has the id; 1: the first one equals `s`; 2: it differs.
    static int FindSingleSignal(const sSignalInfo& s, const std::vector<sSignalInfo>& list);
    // 0: none has the id; 1: equal; 3: same name, other members; 2: other name.
    static int FindSingleSignalGroup(const sSignalGroupInfo& g, const std::vector<sSignalGroupInfo>& list);

    // Single steps, each one locked swap. Readers between two steps see the
    // intermediate list, so a reply is stored with refill().
    void deleteAllSignal();
    void addSignal(const sSignalInfo& signal);
    void SortSignal();
    void deleteAllGroup();
    void addGroupInfo(const sSignalGroupInfo& group);
    void SortSignalGroup();

    // Reading (any thread).
    SignalSnapshot getAllSignal() const;
    GroupSnapshot getAllGroup() const;
    bool getDefSignal(qint64 id, sSignalInfo& out) const;
    QString getSignalName(qint64 id) const;
    bool getSignalIsOnline(qint64 id) const;
    bool GetSignalRight(qint64 id, int& right) const;
    std::string getStreamURL(qint64 id) const;
    // Appends; the vector is not cleared first.
    void getAllSignalURL(std::vector<std::string>& signalUrlList) const;
    bool IsSignalID(qint64 id) const;
    // A clip is a signal whose sourceID names another stored signal.
    bool IsClipSignal(qint64 id) const;
    qint64 GetClipSignalID(qint64 mainID) const;
    bool IsEnableAddClipSignal(qint64 id) const;
    bool isDuplicateSignalName(const QString& name, qint64 id) const;

    // Group and signal edits and look-ups of the class that no page uses yet.
    bool addSignalID(qint64 groupID, qint64 signalID);
    void deleteSignal(qint64 id);
    void deleteGroupInfo(qint64 groupID);
    void deleteGroupInnerAllSignal(qint64 groupID);
    void deleteGroupInnerSingleSignal(qint64 groupID, qint64 signalID);
    int getDefSignalRight(qint64 id) const; // e_hide when not found
    void setSignalCrop(qint64 id, const QRect& rect);
    QString getGroupName(qint64 groupID) const;
    void getGroupNameInfo(std::vector<sGroupInfo>& vName) const;
    void getSignalName(const std::vector<qint64>& vId, std::vector<QString>& vName) const;
    void getSignalNameList(qint64 groupID, std::vector<QString>& vName) const;

private:
    struct SignalIndex;

public:
    // A signal list and its index, taken together: look-ups by id in one
    // snapshot at the cost of a hash look-up, for readers that look up many.
    struct IndexedSignals
    {
        SignalSnapshot list;
        std::shared_ptr<const SignalIndex> index;
        // The first signal of the id in the list, or null.
        const sSignalInfo* find(qint64 id) const;
        // As GetClipSignalID, in this list.
        qint64 clipOf(qint64 mainID) const;
        // As IsClipSignal, in this list.
        bool isClip(qint64 id) const;
    };
    IndexedSignals indexedSignals() const;

private:
    CSignalSource();
    static std::shared_ptr<const SignalIndex> makeIndex(const std::vector<sSignalInfo>& list);

    template<class Edit>
    void editSignals(Edit&& edit);
    template<class Edit>
    void editGroups(Edit&& edit);

    mutable std::mutex m_mtx; // std::mutex: ThreadSanitizer sees its ordering
    std::shared_ptr<const std::vector<sSignalInfo>> m_vSignal;
    std::shared_ptr<const SignalIndex> m_signalIndex; // of m_vSignal, replaced with it
    std::shared_ptr<const std::vector<sSignalGroupInfo>> m_vGroupInfo;
};
