#pragma once

#include <QByteArray>
#include <QtGlobal>

// Opening and saving a language file take buffers of many megabytes, and touching
// fresh memory costs one page fault per page. These ask for huge pages where the
// system offers them, a fault per 2 MiB instead of per 4 KiB; without them the
// memory is as good, only slower to touch the first time.

// Advises that the memory at `data`, not yet touched, be backed by huge pages. Only
// the whole huge pages inside it are concerned; small blocks are left alone.
void AdviseHugePages(void *data, qsizetype size);

// Faults in the pages at `data` as a first write would, on the calling thread, leaving
// what they hold as it is: another thread may be writing them meanwhile. Where the system
// cannot, nothing happens and the pages fault in as they are written.
void PopulatePages(void *data, qsizetype size);

// `size` uninitialised bytes, advised as above.
QByteArray UninitializedLargeBytes(qsizetype size);
