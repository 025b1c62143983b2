#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

// Groups of equal texts, found by a text: the texts stay where their owner keeps them,
// the index holds their hashes, an open-addressing table of each group's first member
// and a chain through the others in the order they came. A million texts take a few
// arrays instead of a million nodes of a hash map.
class SourceIndex
{
public:
    static constexpr qint32 None = -1;
    using TextOf = std::function<QStringView(qint32 member)>;

    // Indexes members 0..count-1 by their texts; the hashing uses two cores.
    void build(qint32 count, const TextOf &textOf);

    // The first member of the group whose text is `text`, of that hash, or None.
    qint32 find(QStringView text, size_t hash, const TextOf &textOf) const;

    // The member after `member` in its group, or None.
    qint32 next(qint32 member) const { return m_next[size_t(member)]; }
    // Whether `member` is the first of its group, which stands for the group.
    bool isFirst(qint32 member) const { return m_first[size_t(member)]; }

    static size_t hashOf(QStringView text);

private:
    size_t slotOf(size_t hash) const { return hash & (m_slots.size() - 1); }

    std::vector<size_t> m_hashes;
    std::vector<qint32> m_slots; // first members, None where free
    std::vector<qint32> m_next;
    std::vector<bool> m_first;
};
