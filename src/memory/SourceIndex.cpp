#include "SourceIndex.h"

#include "TwoHalves.h"

#include <QHash>

#include <bit>

namespace {

// Above this many texts a second core pays for its thread.
constexpr qint32 WorthTwoCores = 20'000;

} // namespace

size_t SourceIndex::hashOf(QStringView text)
{
    return qHash(text, size_t(0x9E3779B97F4A7C15ULL));
}

void SourceIndex::build(qint32 count, const TextOf &textOf)
{
    const auto members = size_t(std::max(count, 0));
    m_hashes.assign(members, 0);
    RunInTwoHalves(members, count >= WorthTwoCores, [&](size_t first, size_t end) {
        for (size_t member = first; member < end; ++member)
            m_hashes[member] = hashOf(textOf(qint32(member)));
    });
    // Half full at most, so that a search meets few others before its own or a free slot.
    m_slots.assign(std::bit_ceil(std::max<size_t>(16, 2 * members)), None);
    m_next.assign(members, None);
    m_first.assign(members, false);
    std::vector<qint32> last(members, None); // of each group, by its first member
    for (size_t member = 0; member < members; ++member) {
        const size_t hash = m_hashes[member];
        const QStringView text = textOf(qint32(member));
        size_t slot = slotOf(hash);
        for (;; slot = (slot + 1) & (m_slots.size() - 1)) {
            const qint32 first = m_slots[slot];
            if (first == None) {
                m_slots[slot] = qint32(member);
                m_first[member] = true;
                last[member] = qint32(member);
                break;
            }
            if (m_hashes[size_t(first)] == hash && textOf(first) == text) {
                m_next[size_t(last[size_t(first)])] = qint32(member);
                last[size_t(first)] = qint32(member);
                break;
            }
        }
    }
}

qint32 SourceIndex::find(QStringView text, size_t hash, const TextOf &textOf) const
{
    if (m_slots.empty())
        return None;
    for (size_t slot = slotOf(hash);; slot = (slot + 1) & (m_slots.size() - 1)) {
        const qint32 first = m_slots[slot];
        if (first == None)
            return None;
        if (m_hashes[size_t(first)] == hash && textOf(first) == text)
            return first;
    }
}
