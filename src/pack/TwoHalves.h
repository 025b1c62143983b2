#pragma once

#include <cstddef>
#include <functional>

// Runs `work(first, end)` over the items [0, count): when `worthIt` holds and the
// machine has a second core, in two halves at once, the second on a thread of its own;
// otherwise, or when no thread can be started, in one go. Returns once both halves are
// done. The halves must touch nothing in common but what they only read. An exception
// of either half is rethrown here, the first half's before the second's.
void RunInTwoHalves(size_t count, bool worthIt, const std::function<void(size_t first, size_t end)> &work);

// Runs `here` on this thread and `beside` on a thread of its own at once, when the
// machine has a second core and a thread can be started; otherwise `here` and then
// `beside`. Returns once both are done; an exception of `here` is rethrown then,
// `beside` has to keep its own.
void RunSideBySide(const std::function<void()> &here, const std::function<void()> &beside);
