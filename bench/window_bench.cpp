// The main window with a pack of a million strings, offscreen: reading the pack and
// opening a language into the real grid, against the codec's own decoding; saving,
// against the codec's encoding; and jumping to the last row and painting it.

#include "BenchWindows.h"
#include "GeneratedPack.h"
#include "LanguageFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qint32 Strings = 1'000'000;
constexpr int Runs = 3;

// Chooses the benchmark's pack in the folder browser and answers Yes to every question.
class BenchPrompts : public Prompts
{
public:
    explicit BenchPrompts(QString folder) : m_folder(std::move(folder)) {}
    PromptAnswer messageBox(QWidget *, const QString &, const QString &, PromptIcon, PromptButtons) override
    {
        return PromptAnswer::Yes;
    }
    std::optional<QString> browseForFolder(QWidget *, const QString &) override { return m_folder; }

private:
    QString m_folder;
};

// The shortest of a few runs, in milliseconds; `prepare` runs untimed before each.
double bestOf(const std::function<void()> &prepare, const std::function<void()> &work)
{
    double best = 1e300;
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the benchmark pack");
}

} // namespace

int main(int argc, char **argv)
{
    BenchWindows::chooseOffscreenPlatform();
    Application application(argc, argv);

    std::printf("Generating %d strings...\n", Strings);
    const GeneratedPack pack = GeneratedPack::make(Strings);
    QTemporaryDir directory;
    writeFile(directory.filePath(QStringLiteral("HeaderInfo.bin")), pack.indexFile);
    writeFile(directory.filePath(QStringLiteral("bench.gz")), pack.languageFile);
    const QString languagePath = directory.filePath(QStringLiteral("bench.gz"));

    BenchPrompts prompts(directory.path());
    application.setPrompts(&prompts);
    BenchWindows windows;
    TForm1 &form = *windows.form;

    MemoryStringTable table;
    table.replaceAll(Strings + 1, {});
    for (int row = 1; row <= Strings; ++row)
        table.setCell(1, row, pack.table->cell(1, row));
    const double decode = bestOf([] {}, [&] { ReadLanguageFile(table, Strings, languagePath); });
    const double encode = bestOf([] {}, [&] { EncodeLanguageFile(*pack.table, Strings); });

    const double open = bestOf([] {}, [&] {
        form.btn1Click();
        form.cbb1->setCurrentText(QStringLiteral("bench.gz"));
        form.cbb1Change();
        form.btn2Click();
        QCoreApplication::processEvents();
    });
    const double save = bestOf([] {}, [&] { form.btn3Click(); });

    StringGrid &grid = *form.tntstrngrd1;
    const double jump = bestOf([&] { grid.setCurrentIndex(grid.model()->index(1, 2)); grid.viewport()->repaint(); },
                               [&] {
                                   grid.setCurrentIndex(grid.model()->index(Strings, 2));
                                   grid.scrollTo(grid.currentIndex());
                                   grid.viewport()->repaint();
                               });

    std::printf("\nBest of %d runs over %d strings:\n", Runs, Strings);
    std::printf("  codec decode of the file       %8.1f ms\n", decode);
    std::printf("  read pack + open into the grid %8.1f ms = %.2f x decode (at most 2)\n", open, open / decode);
    std::printf("  codec encode                   %8.1f ms\n", encode);
    std::printf("  save from the grid             %8.1f ms = %.2f x encode (at most 1.2)\n", save, save / encode);
    std::printf("  jump to the last row and paint %8.1f ms (under 50)\n", jump);
    return 0;
}
