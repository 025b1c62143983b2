/*
 * Cuts the items into contiguous parts, runs the first on the calling thread and the others on
 * threads of their own, then joins these and rethrows the first stored failure.
 */
#include "EveryCore.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

size_t PartsOnEveryCore(size_t count, size_t leastPerPart)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // Fewer items than leastPerPart, even none, still make one part.
    return std::clamp<size_t>(count / std::max<size_t>(leastPerPart, 1), 1, cores);
}

void RunOnEveryCore(size_t count, size_t leastPerPart,
                    const std::function<void(size_t part, size_t first, size_t end)> &work)
{
    const size_t parts = PartsOnEveryCore(count, leastPerPart);
    // The first count % parts parts take one item more: 10 items in 4 parts start at 0, 3, 6 and
    // 8.
    auto boundary = [&](size_t part) { return count / parts * part + std::min(part, count % parts); };
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    size_t started = 1;
    try {
        for (; started < parts; ++started)
            threads.emplace_back([&, started] {
                try {
                    work(started, boundary(started), boundary(started + 1));
                } catch (...) {
                    failures[started] = std::current_exception();
                }
            });
    } catch (const std::system_error &) {
        // No more threads to be had: this one does the parts that have none.
    }
    try {
        work(0, boundary(0), boundary(1));
        // A failed start leaves started at the part without a thread.
        for (size_t part = started; part < parts; ++part)
            work(part, boundary(part), boundary(part + 1));
    } catch (...) {
        failures[0] = std::current_exception();
    }
    // Joined before any rethrow, since destroying a joinable thread terminates the program.
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
