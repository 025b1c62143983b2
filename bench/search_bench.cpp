// The search of the main window over a million strings, offscreen: one search,
// including filling the hit list and moving to the first hit, for a text with few
// hits and for one that hits nine rows in ten.

#include "Application.h"
#include "GeneratedPack.h"
#include "SettingsFile.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir programDirectory;
    application.setProgramDirectory(programDirectory.path());
    SettingsFile settings;
    TForm1 form(settings);
    application.setMainWindow(&form);
    TForm2 dialog;
    Form2 = &dialog;
    form.show();

    std::printf("Generating %d strings...\n", Strings);
    GeneratedPack pack = GeneratedPack::make(Strings);
    std::array<StringTable::Column, StringTable::ColumnCount> columns;
    for (int column = 0; column < StringTable::ColumnCount; ++column) {
        columns[column].resize(size_t(Strings) + 1);
        for (int row = 0; row <= Strings; ++row)
            columns[column][row] = pack.table->cell(column, row);
    }
    // Nine rows in ten carry a common word.
    for (int row = 1; row <= Strings; ++row)
        if (row % 10 != 0)
            columns[2][row].prepend(QStringLiteral("OK "));
    const QString rare = columns[2][Strings / 2 - 1].mid(3, 8);
    form.tntstrngrd1->table().replaceAll(Strings + 1, std::move(columns));
    form.grp2->setEnabled(true);

    const double few = bestSearch(form, rare);
    const int fewHits = form.lst1->count();
    const double many = bestSearch(form, QStringLiteral("OK "));
    const int manyHits = form.lst1->count();

    std::printf("\nOne search over %d strings, best of %d:\n", Strings, Runs);
    std::printf("  %7d hits  %8.1f ms (under 50)\n", fewHits, few);
    std::printf("  %7d hits  %8.1f ms (under 150)\n", manyHits, many);
    return 0;
}
