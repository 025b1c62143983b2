#pragma once

#include "LargeVector.h"

#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <vector>

// Groups of equal texts, found by a text: the texts stay where their owner keeps them,
// the index holds an open-addressing table of each group's first member and a chain
// through the others in the order they came. A million texts take a few
// arrays instead of a million nodes of a hash map.
class SourceIndex
{
public:
    static constexpr qint32 None = -1;
    using TextOf = std::function<QStringView(qint32 member)>;

    // Indexes members 0..count-1 by their texts; uses every core.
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
    // The slot a search takes after `slot`: the next one of its part, round to its start.
    size_t nextSlot(size_t slot) const { return (slot & ~m_partMask) | ((slot + 1) & m_partMask); }

    // A slot holds its first member with the high half of its hash, so that a search
    // passes over the others without reading their texts.
    struct Slot
    {
        qint32 first = None;
        quint32 hashTag = 0;
    };
    static quint32 tagOf(size_t hash) { return quint32(quint64(hash) >> 32); }

    LargeVector<Slot> m_slots;
    size_t m_partMask = 0; // of a slot's place in its part of the slots
    LargeVector<qint32> m_next;
    LargeVector<quint8> m_first; // a byte each, as the parts' cores write them side by side
};
