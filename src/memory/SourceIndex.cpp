#include "SourceIndex.h"

#include "EveryCore.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace {

// Texts a part of the work takes at least, so that a small index stays on one thread.
constexpr size_t MembersWorthAThread = 20'000;

} // namespace

size_t SourceIndex::hashOf(QStringView text)
{
    return qHash(text, size_t(0x9E3779B97F4A7C15ULL));
}

void SourceIndex::build(qint32 count, const TextOf &textOf)
{
    const auto members = size_t(std::max(count, 0));
    LargeVector<size_t> hashes(members, 0);
    RunOnEveryCore(members, MembersWorthAThread, [&](size_t, size_t first, size_t end) {
        for (size_t member = first; member < end; ++member)
            hashes[member] = hashOf(textOf(qint32(member)));
    });
    // Half full at most, so that a search meets few others before its own or a free slot.
    const size_t slotCount = std::bit_ceil(std::max<size_t>(16, 2 * members));
    m_slots.assign(slotCount, {});
    m_next.assign(members, None);
    m_first.assign(members, 0);
    // The table in parts, each of the slots of hashes of its own and filled by a core of
    // its own: equal texts have one hash, so a group and its chain lie in one part, and
    // each part meets its members in ascending order. A search goes round within its part,
    // so no part may have as many members as slots: texts whose hashes crowd into one
    // part (a file made to do so) make fewer parts, down to one.
    size_t parts = std::min(std::bit_floor(PartsOnEveryCore(members, MembersWorthAThread)), slotCount / 16);
    for (; parts > 1; parts /= 2) {
        std::vector<size_t> inPart(parts, 0);
        for (const size_t hash : hashes)
            ++inPart[(hash & (slotCount - 1)) / (slotCount / parts)];
        if (std::all_of(inPart.begin(), inPart.end(), [&](size_t count) { return count < slotCount / parts; }))
            break;
    }
    m_partMask = slotCount / parts - 1;
    LargeVector<qint32> last(members, None); // of each group, by its first member
    RunOnEveryCore(parts, 1, [&](size_t, size_t firstPart, size_t endPart) {
        for (size_t member = 0; member < members; ++member) {
            const size_t hash = hashes[member];
            const size_t part = slotOf(hash) / (m_partMask + 1);
            if (part < firstPart || part >= endPart)
                continue;
            const QStringView text = textOf(qint32(member));
            for (size_t slot = slotOf(hash);; slot = nextSlot(slot)) {
                const qint32 first = m_slots[slot].first;
                if (first == None) {
                    m_slots[slot] = {qint32(member), tagOf(hash)};
                    m_first[member] = 1;
                    last[member] = qint32(member);
                    break;
                }
                if (hashes[size_t(first)] == hash && textOf(first) == text) {
                    m_next[size_t(last[size_t(first)])] = qint32(member);
                    last[size_t(first)] = qint32(member);
                    break;
                }
            }
        }
    });
}

qint32 SourceIndex::find(QStringView text, size_t hash, const TextOf &textOf) const
{
    if (m_slots.empty())
        return None;
    for (size_t slot = slotOf(hash);; slot = nextSlot(slot)) {
        const Slot &taken = m_slots[slot];
        if (taken.first == None)
            return None;
        if (taken.hashTag == tagOf(hash) && textOf(taken.first) == text)
            return taken.first;
    }
}
