#include "SharedTexts.h"

#include <algorithm>
#include <atomic>

namespace {

// Whether `shared` is the only owner of its column. A copy that shared it may have been
// dropped on another thread just after reading it: the fence puts those reads before
// the writes that follow here.
bool soleOwner(const std::shared_ptr<SharedTexts::Column> &shared)
{
    if (shared.use_count() != 1)
        return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

} // namespace

SharedTexts::SharedTexts(Column texts)
    : m_whole(std::make_shared<Column>(std::move(texts))), m_parts((m_whole->size() + PartMask) >> PartBits),
      m_size(m_whole->size())
{
}

QString &SharedTexts::writable(size_t index)
{
    std::shared_ptr<Column> &part = m_parts[index >> PartBits];
    if (!part) {
        if (soleOwner(m_whole))
            return (*m_whole)[index];
        const size_t first = index & ~PartMask;
        const auto begin = m_whole->begin() + static_cast<std::ptrdiff_t>(first);
        part = std::make_shared<Column>(begin, begin + static_cast<std::ptrdiff_t>(std::min(PartSize, m_size - first)));
    } else if (!soleOwner(part)) {
        part = std::make_shared<Column>(*part);
    }
    return (*part)[index & PartMask];
}

void SharedTexts::replace(size_t first, Column texts)
{
    // Every text at once is a column of its own, whatever shared the old one.
    if (first == 0 && texts.size() == m_size) {
        *this = SharedTexts(std::move(texts));
        return;
    }
    const bool inPlace =
        soleOwner(m_whole) && std::all_of(m_parts.begin(), m_parts.end(), [](const auto &part) { return !part; });
    if (inPlace) {
        std::move(texts.begin(), texts.end(), m_whole->begin() + static_cast<std::ptrdiff_t>(first));
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i)
        set(first + i, std::move(texts[i]));
}
