/*
 * Starts the benchmark's own executable as a child process, waits for it and turns its standard
 * output into named figures, then folds the figures of several such runs into a lowest and a
 * highest value for each name.
 */
#include "FreshRuns.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>

Figures RunFresh(const QStringList &arguments)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a time limit; a child that cannot start, crashes or exits with a non-zero
    // code ends this program too.
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        qFatal("a fresh run of the benchmark failed: %s", qPrintable(arguments.join(u' ')));
    Figures figures;
    for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 2)
            figures[parts[0].toStdString()] = parts[1].toDouble();
    }
    return figures;
}

void ReportFigure(const char *name, double value)
{
    std::printf("%s %.6f\n", name, value);
    std::fflush(stdout);
}

void BestFigures::add(const Figures &figures)
{
    for (const auto &[name, value] : figures) {
        // A name's first value enters both maps as it is, since the 0 of a new map entry would
        // otherwise win every minimum: 12.5 and then 11 give best 11, worst 12.5.
        const bool known = m_best.count(name) != 0;
        m_best[name] = known ? std::min(m_best[name], value) : value;
        m_worst[name] = known ? std::max(m_worst[name], value) : value;
    }
}

namespace {

double figureOf(const Figures &figures, const std::string &name)
{
    const auto known = figures.find(name);
    if (known == figures.end())
        qFatal("no figure %s was reported", name.c_str());
    return known->second;
}

} // namespace

double BestFigures::operator[](const std::string &name) const
{
    return figureOf(m_best, name);
}

double BestFigures::worst(const std::string &name) const
{
    return figureOf(m_worst, name);
}
