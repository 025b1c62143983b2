#pragma once

#include <QString>

#include <cstddef>

// Strings that share one allocation. Opening a language file makes a string per slot,
// a million of them, and one allocation each is most of that work: the allocator and
// the page faults of the fresh memory it hands out. Here they are written one after
// the other into a block obtained at once, where huge pages can back it.
//
// Every string handed out holds a reference to the block, as a copy of a string
// holds one to its data, so the block lives until the last of them is gone, whatever
// becomes of this object. A string that changes gets data of its own first, since the
// block is shared; the last one left may change in place. What outlives the table
// thus keeps the whole block. Qt grows a string at the offset its data has in its
// allocation: a string from deep inside a block, once lengthened, has room for that
// much of the block before it, so blocks are best kept to some megabytes, and a
// lengthened string that is to be kept is best copied into room of its own.
class StringBlock
{
public:
    // Room for strings of at least `units` UTF-16 units in all, counting one
    // terminating zero for each.
    explicit StringBlock(qsizetype units);
    ~StringBlock();
    StringBlock(const StringBlock &) = delete;
    StringBlock &operator=(const StringBlock &) = delete;

    // Units the block has room for still, zeros included.
    qsizetype roomLeft() const { return m_end - m_next; }

    // A string of at most `most` units: `fill(out)` writes them at `out` and returns
    // how many it wrote. Throws std::length_error when the block has no room for
    // `most` units and their zero.
    template<typename Fill>
    QString take(qsizetype most, Fill fill)
    {
        reserveRoom(most);
        const qsizetype units = fill(m_next);
        Q_ASSERT(units >= 0 && units <= most);
        return made(units);
    }

private:
    void reserveRoom(qsizetype most) const;
    QString made(qsizetype units);

    QTypedArrayData<char16_t> *m_header = nullptr;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
};
