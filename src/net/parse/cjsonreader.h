#pragma once

#include "core/listids.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <string>
#include <type_traits>

// Reads the values of one reply object with the conversion rules every reply
// parser shares. Nothing here fails: an absent or mistyped value gives the
// rule's neutral value (0, false, empty), which the caller always assigns, so
// a missing key never leaves a record default behind. Lists alone are
// checked: null or an absent key is an empty list, but one of another type
// is noted, and the reply is then unreadable (see array()).
class CJsonReader
{
public:
    // Longest list taken from one JSON array. Replies come from the network;
    // a few bytes per element could otherwise make huge record lists.
    static constexpr int kMaxListEntries = 65536;
    // Longest total of list entries taken from one frame: nested lists
    // multiply, and each entry becomes a record that observers copy again.
    static constexpr int kMaxFrameEntries = 262144;

    // Gives the calling thread a fresh budget of kMaxFrameEntries; the
    // dispatch calls it once per frame.
    static void resetFrameBudget();

    explicit CJsonReader(const QJsonObject& object)
        : m_object(object)
    {
    }

    const QJsonObject& object() const { return m_object; }
    bool isEmpty() const { return m_object.isEmpty(); }

    int64_t id(const char* key) const { return toId(value(key)); }
    int integer(const char* key) const { return toInt(value(key)); }
    uint32_t colour(const char* key) const { return toColour(value(key)); }
    bool boolean(const char* key) const { return toBool(value(key)); }
    bool flag(const char* key) const { return toFlag(value(key)); }
    double real(const char* key) const { return toReal(value(key)); }
    std::string text(const char* key) const { return toText(value(key)); }
    QJsonObject child(const char* key) const { return toObject(value(key)); }
    // The list under `key`; empty when the key is absent or null (many JSON
    // writers send an empty list so). A key that holds anything else (an
    // object, a string, a number, a boolean) is noted as a misshapen list of
    // the reply being decoded (see misshapenList()): read as empty it would
    // blank the good list a page shows.
    QJsonArray array(const char* key) const;
    // The same into `out`; false when the key holds another type.
    bool arrayOf(const char* key, QJsonArray& out) const;
    // `value` read as the list named `key` by the rules of array(): false,
    // and noted, when it is neither a list nor nothing (isNothing).
    static bool readList(const char* key, const QJsonValue& value, QJsonArray& out);
    // Null or absent: how a writer leaves out a value, a list above all.
    static bool isNothing(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }
    // For the few lists whose reply reads another type as an empty list: the
    // array under `key`, or empty, without noting anything.
    QJsonArray arrayOrEmpty(const char* key) const { return toArray(value(key)); }
    // Appends every element of the array under `key` by the id (integer) rule.
    template<class List>
    void appendIds(const char* key, List& ids) const { appendIds(array(key), ids); }
    template<class List>
    void appendInts(const char* key, List& values) const { appendInts(array(key), values); }

    // Lists of the wrong shape, noted per thread for the reply being decoded
    // (frames are decoded one at a time per thread, as with the entry
    // budget). A handler calls beginReply() before it decodes and
    // misshapenList() after: a non-empty answer (the first such key and what
    // it held) makes the whole reply unreadable, a list nested in one entry
    // as much as a list of the reply itself.
    static void beginReply();
    static std::string misshapenList();
    // Notes that `key` holds `value` where a list is expected (first one kept).
    static void noteMisshapenList(const char* key, const QJsonValue& value);

    // A JSON number read as a double and truncated toward zero; 0 for any
    // other type and for numbers outside the signed 64-bit range.
    static int64_t toId(const QJsonValue& value);
    // A whole JSON number within the signed 32-bit range; otherwise 0.
    static int toInt(const QJsonValue& value);
    // Read as an id; the low 32 bits form the colour (so -1 is 0xFFFFFFFF).
    static uint32_t toColour(const QJsonValue& value);
    // Only JSON true is true.
    static bool toBool(const QJsonValue& value);
    // For flags the client itself writes as 0/1: JSON true or any non-zero
    // number is true, so a value written back reads back unchanged.
    static bool toFlag(const QJsonValue& value);
    // Any finite JSON number, fractions kept; otherwise 0.
    static double toReal(const QJsonValue& value);
    // A JSON string's text as UTF-8; otherwise empty.
    static std::string toText(const QJsonValue& value);
    static QJsonObject toObject(const QJsonValue& value);
    static QJsonArray toArray(const QJsonValue& value);
    // Appends every element by the id (integer) rule, in order, at most
    // kMaxListEntries; a non-number gives 0 and is kept.
    template<class List>
    static void appendIds(const QJsonArray& array, List& ids)
    {
        const int count = boundedSize(array);
        for (int i = 0; i < count; ++i)
            ids.push_back(toId(array.at(i)));
    }
    template<class List>
    static void appendInts(const QJsonArray& array, List& values)
    {
        const int count = boundedSize(array);
        for (int i = 0; i < count; ++i)
            values.push_back(toInt(array.at(i)));
    }

    // Number of leading elements of `array` a parser takes; logs when the
    // array is longer than kMaxListEntries or the frame's budget runs out.
    static int boundedSize(const QJsonArray& array);

    // Calls fn(const QJsonObject&) for each element that is a non-empty
    // object; empty objects and other values are skipped.
    template<class Fn>
    static void forEachNonEmptyObject(const QJsonArray& array, Fn&& fn)
    {
        const int count = boundedSize(array);
        for (int i = 0; i < count; ++i) {
            const QJsonValue element = array.at(i);
            if (!element.isObject())
                continue;
            const QJsonObject object = element.toObject();
            if (!object.isEmpty())
                fn(object);
        }
    }

    // Calls fn(const QJsonObject&) for every element; a value that is not an
    // object is passed as an empty object.
    template<class Fn>
    static void forEachObject(const QJsonArray& array, Fn&& fn)
    {
        const int count = boundedSize(array);
        for (int i = 0; i < count; ++i)
            fn(toObject(array.at(i)));
    }

    // Reads a reply list whose entries are keyed by an id. decode(object,
    // entry) fills one entry from each non-empty object element (other
    // elements are skipped, as with forEachNonEmptyObject); it may return the
    // listids::Dropped of the id lists nested in the entry. Then the id rules
    // of core/listids.h drop entries whose id names nothing or repeats (the
    // first is kept). What was dropped is logged as one warning per list, and
    // not again while the list keeps the same fault.
    // False when the array had elements and none gave an entry: that list
    // cannot be read and must not replace a good one.
    template<class Entry, class Decode, class IdOf>
    static bool readKeyedList(const char* listName, const QJsonArray& array, std::vector<Entry>& list,
                              Decode&& decode, IdOf idOf)
    {
        listids::Dropped nested;
        forEachNonEmptyObject(array, [&](const QJsonObject& object) {
            Entry entry{};
            if constexpr (std::is_same<decltype(decode(object, entry)), listids::Dropped>::value)
                nested += decode(object, entry);
            else
                decode(object, entry);
            list.push_back(std::move(entry));
        });
        const listids::Dropped dropped = listids::keepFirstValid(list, idOf);
        const bool readable = !list.empty() || array.isEmpty();
        reportList(listName, array.size(), readable, dropped, nested);
        return readable;
    }

    // Reads a list of groups with members (signal groups, preset groups):
    // each object gives the group's id ("groupID"), its name (`nameKey`) and
    // its members' ids (`membersKey`), each member named once and never by an
    // id that names nothing; groups are then kept as readKeyedList keeps
    // entries. The groups differ only in the names of their fields.
    template<class Group>
    static bool readGroupsWithMembers(const char* listName, const QJsonArray& array, std::vector<Group>& list,
                                      const char* nameKey, const char* membersKey,
                                      std::vector<qint64> Group::*members)
    {
        return readKeyedList(listName, array, list,
            [nameKey, membersKey, members](const QJsonObject& object, Group& group) {
                const CJsonReader in(object);
                group.groupID = in.id("groupID");
                group.groupName = in.text(nameKey);
                in.appendIds(membersKey, group.*members);
                return listids::keepFirstValidIds(group.*members);
            },
            [](const Group& group) { return group.groupID; });
    }

    // Logs `fault` about `subject` (a reply or one of its lists) as a
    // warning unless the last fault noted for it was the same, so a bad
    // reply repeated at every poll is logged once; an empty fault marks the
    // subject as good again. True when it logged. Any thread.
    static bool noteFault(const std::string& subject, const std::string& fault);
    // How many faults noteFault has logged since start (for tests).
    static int faultsLogged();

private:
    static void reportList(const char* listName, int elements, bool readable, const listids::Dropped& dropped,
                           const listids::Dropped& nested);

    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }

    QJsonObject m_object;
};
