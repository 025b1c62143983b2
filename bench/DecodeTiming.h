#pragma once

#include "GeneratedPack.h"
#include "LanguageFile.h"

#include <benchmark/benchmark.h>

// The decode that a benchmark's other figures are told against: the pack's language file
// into its laid-out table, whose texts are emptied first, outside the time.
inline void TimeDecode(benchmark::State &state, const GeneratedPack &pack)
{
    MemoryStringTable table = *pack.table;
    for (auto _ : state) {
        state.PauseTiming();
        table.replaceCells(StringTable::TextColumn, 1, StringTable::Column(size_t(pack.itemCount)));
        state.ResumeTiming();
        DecodeLanguageFile(table, pack.itemCount, pack.languageFile);
    }
}
