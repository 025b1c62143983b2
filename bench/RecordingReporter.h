#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the runs as the console does and keeps each one's time in milliseconds and its
// counters by its name, so that a benchmark can set its figures beside the decode of the
// same run.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> milliseconds;
    std::map<std::string, benchmark::UserCounters> counters;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
            counters[run.benchmark_name()] = run.counters;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
