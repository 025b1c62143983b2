#pragma once

#include <cstddef>
#include <functional>

// Runs `work(part, first, end)` over the items [0, count) in as many parts as the machine has
// cores, each part of at least `leastPerPart` items, the first on this thread and each
// other on a thread of its own; in one go when no thread can be started. Returns once
// every part is done; the parts must touch nothing in common but what they only read.
// The exception of the first part that failed is rethrown here.
void RunOnEveryCore(size_t count, size_t leastPerPart,
                    const std::function<void(size_t part, size_t first, size_t end)> &work);

// How many parts RunOnEveryCore makes of `count` items.
size_t PartsOnEveryCore(size_t count, size_t leastPerPart);

// RunOnEveryCore in exactly `parts` parts (at least one), for work that laid out its parts
// beforehand; part k starts at PartBoundary(count, parts, k).
void RunInParts(size_t count, size_t parts, const std::function<void(size_t part, size_t first, size_t end)> &work);
size_t PartBoundary(size_t count, size_t parts, size_t part);

// Runs `work(chunk, first, end)` over the items [0, count) in chunks of `chunkSize` items,
// numbered from 0, on as many cores as RunOnEveryCore takes: each core takes the next chunk
// left as it finishes one, so that work whose cost varies from item to item, or a core that
// the system gives less time, leaves no core idle at the end. Fails as RunOnEveryCore does.
void RunChunksOnEveryCore(size_t count, size_t leastPerPart, size_t chunkSize,
                          const std::function<void(size_t chunk, size_t first, size_t end)> &work);

// How many chunks RunChunksOnEveryCore makes of `count` items.
size_t ChunksOf(size_t count, size_t chunkSize);
