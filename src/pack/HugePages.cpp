#include "HugePages.h"

#include <sys/mman.h>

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

QByteArray UninitializedLargeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), bytes.size());
    return bytes;
}
