#pragma once

#include <cstddef>
#include <functional>

// Runs `work(first, end)` over the items [0, count) in as many parts as the machine has
// cores, each part of at least `leastPerPart` items, the first on this thread and each
// other on a thread of its own; in one go when no thread can be started. Returns once
// every part is done; the parts must touch nothing in common but what they only read.
// The exception of the first part that failed is rethrown here.
void RunOnEveryCore(size_t count, size_t leastPerPart,
                    const std::function<void(size_t part, size_t first, size_t end)> &work);

// How many parts RunOnEveryCore makes of `count` items.
size_t PartsOnEveryCore(size_t count, size_t leastPerPart);
