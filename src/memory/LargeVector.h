#pragma once

#include "HugePages.h"

#include <cstddef>
#include <memory>
#include <vector>

// Obtains memory as std::allocator does and advises huge pages for it. The arrays of a
// memory of a million pairs fill tens of megabytes each, and a page fault for every
// 4 KiB of them costs more than the work that fills them.
template<typename T>
class HugePageAllocator
{
public:
    using value_type = T;

    HugePageAllocator() = default;
    template<typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    {
    }

    T *allocate(size_t count)
    {
        T *data = std::allocator<T>().allocate(count);
        AdviseHugePages(data, qsizetype(count * sizeof(T)));
        return data;
    }
    void deallocate(T *data, size_t count) noexcept { std::allocator<T>().deallocate(data, count); }

    friend bool operator==(const HugePageAllocator &, const HugePageAllocator &) { return true; }
};

// A vector of millions of elements, whose memory huge pages back where the system has them.
template<typename T>
using LargeVector = std::vector<T, HugePageAllocator<T>>;
