/*
 * Splits a range of items into contiguous parts and runs them on several threads, the calling one
 * included. Failures are kept per part and rethrown only after every thread has been joined. The
 * chunked variant uses the parts merely as workers, which draw chunk numbers from a shared
 * counter.
 */
#include "EveryCore.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

size_t PartsOnEveryCore(size_t count, size_t leastPerPart)
{
    // hardware_concurrency() may return 0 when the number is unknown.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / std::max<size_t>(leastPerPart, 1), 1, cores);
}

size_t PartBoundary(size_t count, size_t parts, size_t part)
{
    // The first count % parts parts take one item more: 10 items in 3 parts start at 0, 4 and 7.
    return count / parts * part + std::min(part, count % parts);
}

void RunOnEveryCore(size_t count, size_t leastPerPart,
                    const std::function<void(size_t part, size_t first, size_t end)> &work)
{
    RunInParts(count, PartsOnEveryCore(count, leastPerPart), work);
}

void RunInParts(size_t count, size_t partCount, const std::function<void(size_t part, size_t first, size_t end)> &work)
{
    const size_t parts = std::max<size_t>(partCount, 1);
    auto boundary = [&](size_t part) { return PartBoundary(count, parts, part); };
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> threads;
    size_t started = 1;
    try {
        for (; started < parts; ++started)
            threads.emplace_back([&, started] {
                // An exception leaving a thread's function would end the program, so it is kept in
                // the part's own slot.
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
        for (size_t part = started; part < parts; ++part)
            work(part, boundary(part), boundary(part + 1));
    } catch (...) {
        // Held back too, because destroying a thread that is still joinable would end the program.
        failures[0] = std::current_exception();
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

size_t ChunksOf(size_t count, size_t chunkSize)
{
    const size_t size = std::max<size_t>(chunkSize, 1);
    return (count + size - 1) / size;
}

void RunChunksOnEveryCore(size_t count, size_t leastPerPart, size_t chunkSize,
                          const std::function<void(size_t chunk, size_t first, size_t end)> &work)
{
    const size_t size = std::max<size_t>(chunkSize, 1);
    const size_t chunks = ChunksOf(count, size);
    std::atomic<size_t> next{0};
    // A core that failed stops taking chunks; the others run theirs out.
    RunOnEveryCore(count, leastPerPart, [&](size_t, size_t, size_t) {
        // Each increment hands out a number once. Ten items in chunks of 4 run as 0-4, 4-8 and
        // 8-10.
        for (size_t chunk = next++; chunk < chunks; chunk = next++)
            work(chunk, chunk * size, std::min(count, (chunk + 1) * size));
    });
}
