/*
 * Turns UTF-16 text into code points and measures the edit distance between two such sequences, up
 * to a bound. Counting by code points makes a surrogate pair cost one edit, not two.
 */
#include "CodePoints.h"

#include <QChar>

#include <algorithm>
#include <cstdlib>

void ToCodePoints(QStringView text, std::vector<char32_t> &out)
{
    out.clear();
    const qsizetype size = text.size();
    for (qsizetype unit = 0; unit < size; ++unit) {
        const char16_t first = text[unit].unicode();
        // A surrogate without its partner is kept as a value of its own, so no input is dropped or
        // refused.
        if (QChar::isHighSurrogate(first) && unit + 1 < size && text[unit + 1].isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(first, text[unit + 1].unicode()));
            ++unit;
        } else {
            out.push_back(first);
        }
    }
}

int BoundedDistance(const std::vector<char32_t> &a, const std::vector<char32_t> &b, int bound)
{
    const int m = int(a.size());
    const int n = int(b.size());
    // Stands for every distance over the bound; capping at it keeps the sums small.
    const int past = bound + 1;
    // Each edit changes the length by at most one.
    if (std::abs(m - n) > bound)
        return past;
    // Kept between calls to save allocations; assign clears what the last call left.
    thread_local std::vector<int> previous;
    thread_local std::vector<int> current;
    previous.assign(size_t(n) + 1, past);
    current.assign(size_t(n) + 1, past);
    for (int j = 0; j <= std::min(n, bound); ++j)
        previous[size_t(j)] = j;
    for (int i = 1; i <= m; ++i) {
        // Cells further than `bound` from the diagonal cannot lead to a result within it. With
        // bound 2, row 5 covers columns 3 to 7.
        const int low = std::max(1, i - bound);
        const int high = std::min(n, i + bound);
        current[size_t(low - 1)] = low == 1 ? std::min(i, past) : past;
        int rowLeast = current[size_t(low - 1)];
        const char32_t unit = a[size_t(i - 1)];
        for (int j = low; j <= high; ++j) {
            const int replaced = previous[size_t(j - 1)] + (unit != b[size_t(j - 1)] ? 1 : 0);
            const int value = std::min({replaced, previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, past});
            current[size_t(j)] = value;
            rowLeast = std::min(rowLeast, value);
        }
        // The next row's band reaches one further; what lies there is out of this row's band.
        if (high < n)
            current[size_t(high + 1)] = past;
        // Later rows never fall below the least value of this one.
        if (rowLeast > bound)
            return past;
        std::swap(previous, current);
    }
    return std::min(previous[size_t(n)], past);
}
