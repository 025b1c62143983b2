/*
 * Shares work between the calling thread and one more. RunSideBySide uses the same split for two
 * tasks, numbered 0 and 1.
 */
#include "TwoHalves.h"

#include <exception>
#include <system_error>
#include <thread>

void RunInTwoHalves(size_t count, bool worthIt, const std::function<void(size_t first, size_t end)> &work)
{
    if (!worthIt || count < 2 || std::thread::hardware_concurrency() < 2) {
        work(0, count);
        return;
    }
    // Of 5 items, 2 run here and 3 on the other thread.
    const size_t half = count / 2;
    std::exception_ptr secondFailed;
    std::thread second;
    try {
        second = std::thread([&] {
            try {
                work(half, count);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // until after the join.
                secondFailed = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had: the work is done all the same, in one go.
        work(0, count);
        return;
    }
    try {
        work(0, half);
    } catch (...) {
        // The thread uses this call's locals and must be joined before they go.
        second.join();
        throw;
    }
    second.join();
    if (secondFailed)
        std::rethrow_exception(secondFailed);
}

void RunSideBySide(const std::function<void()> &here, const std::function<void()> &beside)
{
    RunInTwoHalves(2, true, [&](size_t first, size_t end) {
        for (size_t task = first; task < end; ++task)
            (task == 0 ? here : beside)();
    });
}
