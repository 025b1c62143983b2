#include "StringBlock.h"

#include "HugePages.h"

#include <new>
#include <stdexcept>

StringBlock::StringBlock(qsizetype units)
{
    if (units <= 0)
        return;
    const auto [header, data] = QTypedArrayData<char16_t>::allocate(units);
    if (!header)
        throw std::bad_alloc();
    AdviseHugePages(data, units * qsizetype(sizeof(char16_t)));
    m_header = header;
    m_next = data;
    m_end = data + units;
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
