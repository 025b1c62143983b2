#include "StringBlock.h"

#include "HugePages.h"

#include <new>
#include <stdexcept>

namespace {

constexpr quintptr HugePageBytes = 2 * 1024 * 1024;
// A block of at least this many units has its strings start at a huge page's
// boundary, so that huge pages back all of it; the room before stays untouched and
// takes no memory.
constexpr qsizetype AlignedBlockUnits = 4 * HugePageBytes / sizeof(char16_t);

} // namespace

StringBlock::StringBlock(qsizetype units)
{
    if (units <= 0)
        return;
    const qsizetype lead = units >= AlignedBlockUnits ? qsizetype(HugePageBytes / sizeof(char16_t)) : 0;
    const auto [header, data] = QTypedArrayData<char16_t>::allocate(units + lead);
    if (!header)
        throw std::bad_alloc();
    AdviseHugePages(data, (units + lead) * qsizetype(sizeof(char16_t)));
    m_header = header;
    m_next = data;
    if (lead > 0) {
        const auto start = reinterpret_cast<quintptr>(data);
        const quintptr aligned = (start + HugePageBytes - 1) & ~(HugePageBytes - 1);
        m_next = data + (aligned - start) / sizeof(char16_t);
    }
    m_end = data + units + lead;
}

StringBlock::~StringBlock()
{
    // The reference of the block itself; the strings hold theirs.
    if (m_header && !m_header->deref())
        QTypedArrayData<char16_t>::deallocate(m_header);
}

void StringBlock::reserveRoom(qsizetype most) const
{
    if (most < 0 || most >= m_end - m_next)
        throw std::length_error("StringBlock: no room for the string");
}

// The string's data lies inside the block, as the data of a string that had units
// taken off its front does: Qt measures the room before and after it from the
// block's start and size, so growing, shrinking and sharing treat it like any other.
QString StringBlock::made(qsizetype units)
{
    char16_t *data = m_next;
    data[units] = u'\0';
    m_next = data + units + 1;
    m_header->ref();
    return QString(QStringPrivate(m_header, data, units));
}
