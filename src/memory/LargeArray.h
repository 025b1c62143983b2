#pragma once

#include "HugePages.h"

#include <cstddef>
#include <memory>

// An array of plain numbers obtained at once and left uninitialised, with huge pages
// advised: the indexes of a million texts fill hundreds of megabytes, and zeroing them
// before writing every element would touch each page twice.
template<typename T>
class LargeArray
{
public:
    LargeArray() = default;
    explicit LargeArray(size_t size) : m_data(new T[size]), m_size(size)
    {
        AdviseHugePages(m_data.get(), qsizetype(size * sizeof(T)));
    }

    size_t size() const { return m_size; }
    const T *data() const { return m_data.get(); }
    T &operator[](size_t index) { return m_data[index]; }
    const T &operator[](size_t index) const { return m_data[index]; }

private:
    std::unique_ptr<T[]> m_data;
    size_t m_size = 0;
};
