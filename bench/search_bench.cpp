// The search of the main window over a million strings, offscreen: one search,
// including filling the hit list and moving to the first hit, for a text with few
// hits and for one that hits nine rows in ten.

#include "BenchWindows.h"
#include "GeneratedPack.h"
#include "TableSearch.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint32 Strings = 1'000'000;
constexpr int Runs = 5;

double bestSearch(TForm1 &form, const QString &text)
{
    double best = 1e300;
    for (int run = 0; run < Runs; ++run) {
        form.tntdt1->clear();
        QElapsedTimer timer;
        timer.start();
        form.tntdt1->setText(text); // runs the search, as typing does
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    BenchWindows::chooseOffscreenPlatform();
    Application application(argc, argv);
    BenchWindows windows;
    TForm1 &form = *windows.form;

    std::printf("Generating %d strings...\n", Strings);
    // Nine rows in ten carry a common word.
    const QString common = QStringLiteral("OK ");
    GeneratedPack pack = GeneratedPack::make(Strings, common);
    const QString rare = pack.table->cell(2, Strings / 2 - 1).mid(3, 8);
    form.tntstrngrd1->table().replaceAll(Strings + 1, {});
    for (int row = 0; row <= Strings; ++row)
        for (int column = 0; column < StringTable::ColumnCount; ++column)
            form.tntstrngrd1->table().setCell(column, row, pack.table->cell(column, row));
    form.grp2->setEnabled(true);

    double findOnly = 1e300;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        FindRowsContaining(form.tntstrngrd1->table(), rare);
        findOnly = std::min(findOnly, double(timer.nsecsElapsed()) / 1e6);
    }
    const double few = bestSearch(form, rare);
    const int fewHits = form.lst1->count();
    const double many = bestSearch(form, common);
    const int manyHits = form.lst1->count();

    std::printf("\nOne search over %d strings, best of %d:\n", Strings, Runs);
    std::printf("  %7d hits  %8.1f ms (under 50), of which finding the rows %.1f ms\n", fewHits, few, findOnly);
    std::printf("  %7d hits  %8.1f ms (under 150)\n", manyHits, many);
    return 0;
}
