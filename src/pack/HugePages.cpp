#include "HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr quintptr HugePageSize = 2 * 1024 * 1024;

} // namespace

void AdviseHugePages(void *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    const auto start = reinterpret_cast<quintptr>(data);
    const quintptr first = (start + HugePageSize - 1) & ~(HugePageSize - 1);
    const quintptr end = (start + static_cast<quintptr>(size)) & ~(HugePageSize - 1);
    // Only advice: a system without huge pages refuses it, and the memory stays usable.
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void PopulatePages(void *data, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    const auto pageSize = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(data);
    const quintptr first = (start + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (start + static_cast<quintptr>(size)) & ~(pageSize - 1);
    // A kernel older than 5.14 refuses it: the pages then fault in as they are written.
    if (end > first)
        ::madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE);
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
