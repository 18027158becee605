#pragma once
// An immutable list taken from a store at one moment (doc/threading.md).
//
// It shares the list with the store until the store swaps in a new one, so
// taking it costs a pointer copy and walking it needs no lock. The list lives
// as long as the snapshot, so everything that hands out a reference into it
// works only on a named snapshot; on a temporary it does not compile:
//
//     for (const sSignalInfo& s : store->getAllSignal())   // fine: the loop keeps it
//     const auto list = store->getAllSignal(); use(*list); // fine
//     use(*store->getAllSignal());                         // does not compile
//     for (const auto& s : *store->getAllSignal())         // does not compile (would dangle)

#include <memory>
#include <vector>

template<class T>
class Snapshot
{
public:
    using List = std::vector<T>;
    using const_iterator = typename List::const_iterator;

    Snapshot()
        : m_list(std::make_shared<const List>())
    {
    }
    explicit Snapshot(std::shared_ptr<const List> list)
        : m_list(list ? std::move(list) : std::make_shared<const List>())
    {
    }

    const List& operator*() const& { return *m_list; }
    const List& operator*() const&& = delete;
    // Also on a temporary, for a value out of it (`store->getAllSignal()->size()`).
    const List* operator->() const { return m_list.get(); }
    const T& operator[](size_t i) const& { return (*m_list)[i]; }
    const T& operator[](size_t i) const&& = delete;
    const_iterator begin() const& { return m_list->begin(); }
    const_iterator begin() const&& = delete;
    const_iterator end() const& { return m_list->end(); }
    const_iterator end() const&& = delete;

    // Values, safe on a temporary.
    size_t size() const { return m_list->size(); }
    bool empty() const { return m_list->empty(); }
    List copy() const { return *m_list; }
    // The same list as `other` (the store has not swapped in another since).
    bool sameAs(const Snapshot& other) const { return m_list == other.m_list; }

private:
    std::shared_ptr<const List> m_list;
};
