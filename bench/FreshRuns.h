#pragma once

// Measurements that each meet the heap of a fresh process, as a user's first open
// does: the benchmark runs itself again for every one of them. The run reports its
// figures as "name value" lines on its standard output.

#include <QStringList>

#include <map>
#include <string>

using Figures = std::map<std::string, double>;

// Runs this program again with `arguments` and returns the figures it reported.
// A run that fails ends the benchmark.
Figures RunFresh(const QStringList &arguments);

// Reports one figure of a fresh run to the program that started it.
void ReportFigure(const char *name, double value);

// The lowest value each figure took over several runs, and the highest, for a figure
// whose every run must stay under a bound.
class BestFigures
{
public:
    void add(const Figures &figures);
    double operator[](const std::string &name) const;
    double worst(const std::string &name) const;

private:
    Figures m_best;
    Figures m_worst;
};
