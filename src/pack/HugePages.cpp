#include "HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr quintptr HugePageSize = 2 * 1024 * 1024;

// Gives `advice` for the whole pages of `pageSize` inside the memory at `data`, if any.
// It is only advice: a system that refuses it leaves the memory as usable as before.
[[maybe_unused]] void adviseWholePages(void *data, qsizetype size, quintptr pageSize, int advice)
{
    const auto start = reinterpret_cast<quintptr>(data);
    const quintptr first = (start + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (start + static_cast<quintptr>(size)) & ~(pageSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, advice);
}

} // namespace

void AdviseHugePages(void *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    adviseWholePages(data, size, HugePageSize, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void PopulatePages(void *data, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    // A kernel older than 5.14 refuses it: the pages then fault in as they are written.
    adviseWholePages(data, size, static_cast<quintptr>(::sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

QByteArray UninitializedLargeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), bytes.size());
    return bytes;
}
