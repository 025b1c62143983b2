// korvex-pack through its real executable: every command, its --help, its exit
// status and its messages, on copies of the sample pack and on small packs made here.

#include "PackFixtures.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That test sits in an #if
// of its own because a compiler without __has_feature could not parse it in the same condition
// that asks whether it is defined.
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

// What one run of the program leaves behind. Both outputs are decoded as UTF-8, and `out` stays
// empty when a test has sent standard output elsewhere.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end and returns what it wrote. `setUp` is called before the start, since
// a working directory, a redirected output or a change to the child process takes effect only
// then. A crash or a run of more than 60 seconds ends the whole test program through qFatal, so an
// exit code that a test sees comes from a normal exit.
Run korvexPack(const QStringList &arguments, const std::function<void(QProcess &)> &setUp = {})
{
    QProcess process;
    if (setUp)
        setUp(process);
    process.start(QStringLiteral(KORVEX_PACK_EXECUTABLE), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("korvex-pack did not finish");
    // QProcess collects both outputs while it waits, so a long output cannot fill a pipe and hold
    // up the child, and all of it can be read here.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The decompressed language file of these slots and texts, each text padded to its slot.
QByteArray languagePlain(const std::vector<std::pair<qint32, QString>> &texts)
{
    // Slots follow each other without separators. Each takes two bytes a unit, so "OK" in a slot
    // of 4 is 4 bytes of text and 4 zero bytes. A text longer than its slot would be cut by the
    // resize, and a negative slot takes no bytes at all.
    QByteArray content;
    for (const auto &[length, text] : texts) {
        QByteArray slot = fixtures::le16(text);
        slot.resize(2 * qsizetype(std::max(length, 0)), '\0');
        content += slot;
    }
    // The qualified name picks the fixtures' function, which takes the finished bytes of the
    // slots, not the function that ends here.
    return fixtures::languagePlain(content);
}

// The same content in the compressed form in which a pack keeps it on disk. Tests that compare
// results inflate the file first, because equal texts do not need equal compressed bytes.
QByteArray languageFile(const std::vector<std::pair<qint32, QString>> &texts)
{
    return fixtures::zlibCompress(languagePlain(texts));
}

// Compares a run that writes a language file to `target` with the row's "out", "err"
// (TARGET standing for the target) and "exitCode", and the file with the texts of
// "written" laid out by `plain`: no file at all when there are none.
void compareWrittenLanguage(const Run &run, const QString &target,
                            const std::function<QByteArray(const QStringList &)> &plain)
{
    // The columns are fetched here, not in the calling test, so the data table of each caller must
    // have "out", "err", "exitCode" and "written" with exactly these types. A failed comparison
    // returns from this helper only and not from the test, so callers have it as their last step.
    QFETCH(QString, err);
    QFETCH(QStringList, written);
    QTEST(run.out, "out");
    QCOMPARE(run.err, err.replace(u"TARGET"_s, QDir::toNativeSeparators(target)));
    QTEST(run.exitCode, "exitCode");
    // An empty list does not mean a file with empty texts: it means that the run must not have
    // created the target, as after a dry run.
    if (written.isEmpty()) {
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(fixtures::zlibInflate(readFile(target)), plain(written));
}

// The slots of the pack that the replace tests make, items 1 to 4.
const std::vector<qint32> ReplaceSlots = {8, 9, 6, 4};

// Puts text k into slot k. The list may have at most as many texts as there are slots, because the
// index is not checked; with fewer, the slots at the end are left out.
std::vector<std::pair<qint32, QString>> inReplaceSlots(const QStringList &texts)
{
    std::vector<std::pair<qint32, QString>> filled;
    for (qsizetype k = 0; k < texts.size(); ++k)
        filled.push_back({ReplaceSlots[size_t(k)], texts[k]});
    return filled;
}

} // namespace

// Each test works on files of its own: init() runs before every test function and again before
// every row of its data table, so a test may damage a pack or write into it without touching the
// next. Data tables are built without these directories and write PACK, SMALL, DIR, OLD, FILE or
// TARGET where a path belongs; the test functions put the real paths in.
class TestKorvexPack : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void helpOfEveryCommand_data();
    void helpOfEveryCommand();
    void wrongUsage_data();
    void wrongUsage();
    void fileThatCannotBeReadOrWritten_data();
    void fileThatCannotBeReadOrWritten();
    void runningOutOfMemoryIsAFailure();
    void resultsLostOnAFullOutput_data();
    void resultsLostOnAFullOutput();
    void infoOfTheSamplePack();
    void infoListsLanguagesInTheEditorsOrder();
    void checkPrintsOneFindingALine();
    void checkWithInfosAloneSucceeds();
    void checkAsJson();
    void checkReadsAnyLanguageFile_data();
    void checkReadsAnyLanguageFile();
    void checkSeverity_data();
    void checkSeverity();
    void checkAsJsonWithASeverity();
    void exportAndImportGiveTheSameLanguageFile_data();
    void exportAndImportGiveTheSameLanguageFile();
    void exportWritesThroughALink_data();
    void exportWritesThroughALink();
    void importRefusesAFileOfAnotherLanguage_data();
    void importRefusesAFileOfAnotherLanguage();
    void importKeepsWhatTheEditorSaved();
    void importRefusesAndWritesNothing();
    void importCutsWithCut();
    void importTellsWhatCheckFinds_data();
    void importTellsWhatCheckFinds();
    void importOfADamagedFileNamesTheLine();
    void importOfAFileNestedDeep();
    void importMessagesShowNoControlCharacters_data();
    void importMessagesShowNoControlCharacters();
    void replace_data();
    void replace();
    void replaceKeepsWhatTheEditorSaved();
    void fill_data();
    void fill();
    void exportWithAMemory_data();
    void exportWithAMemory();

private:
    // Both helpers only build a path. Neither creates anything or checks that a file is there.
    QString packFile(const QString &name) const { return m_pack + u'/' + name; }
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // Owns the directory that holds everything a test makes. Assigning a new one in init()
    // destroys the old one, and QTemporaryDir then removes it with all its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pack;  // a copy of the sample pack
    QString m_small; // items 1 to 3 in slots of 4, 2 and 0: "en" and "ru"
};

void TestKorvexPack::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pack = file(u"sample"_s);
    QDir().mkpath(m_pack);
    // The files are copied because several tests overwrite a language file of the pack or save
    // into its folder, which must not reach the sample itself.
    for (const QString &name : {u"HeaderInfo.bin"_s, u"en.gz"_s, u"ru.gz"_s, u"el.gz"_s})
        QVERIFY(QFile::copy(QStringLiteral(KORVEX_SAMPLE_PACK "/") + name, packFile(name)));

    m_small = file(u"small"_s);
    QDir().mkpath(m_small);
    writeFile(m_small + u"/HeaderInfo.bin"_s, fixtures::indexForSlots({4, 2, 0}));
    // Many expected messages follow from these texts. In item 1 both languages fill the slot of 4,
    // but with different placeholders, %d and %s; in item 2 both have "OK", which fills its slot
    // of 2; item 3 has no room and no text. So ru checked against en gives one error and three
    // infos.
    writeFile(m_small + u"/en.gz"_s, languageFile({{4, u"%d a"_s}, {2, u"OK"_s}, {0, QString()}}));
    writeFile(m_small + u"/ru.gz"_s, languageFile({{4, u"a %s"_s}, {2, u"OK"_s}, {0, QString()}}));
}

// Each row holds only the beginning of the help. Where it ends in a line break, the usage line is
// fixed to its end; elsewhere options may follow it. The rows also go through the three ways to
// ask: --help, -h and "help" with a command's name.
void TestKorvexPack::helpOfEveryCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    QTest::newRow("overview") << QStringList{u"--help"_s} << u"Usage: korvex-pack COMMAND [ARGUMENTS]"_s;
    QTest::newRow("info") << QStringList{u"info"_s, u"--help"_s} << u"Usage: korvex-pack info PACK\n"_s;
    QTest::newRow("check") << QStringList{u"check"_s, u"-h"_s}
                           << u"Usage: korvex-pack check PACK LANG [--reference LANG] [--format text|json] "_s
                              u"[--severity error|warning|info]\n"_s;
    QTest::newRow("export") << QStringList{u"export"_s, u"--help"_s}
                            << u"Usage: korvex-pack export PACK LANG [--reference LANG] --output FILE"_s;
    QTest::newRow("import") << QStringList{u"help"_s, u"import"_s}
                            << u"Usage: korvex-pack import PACK LANG FILE [--output PATH]"_s;
    QTest::newRow("replace") << QStringList{u"replace"_s, u"--help"_s}
                             << u"Usage: korvex-pack replace PACK LANG FIND REPLACEMENT [--regex]"_s;
    QTest::newRow("fill") << QStringList{u"fill"_s, u"--help"_s}
                          << u"Usage: korvex-pack fill PACK LANG --reference REF --memory SOURCE"_s;
}

void TestKorvexPack::helpOfEveryCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Run run = korvexPack(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(usage), qPrintable(run.out));
    // Help that was asked for goes to standard output with status 0. The same usage text shown
    // because no command was given goes to standard error with status 2, as wrongUsage() expects.
    QCOMPARE(run.err, QString());
}

// Calls that are refused for how they are written, all with status 2. A message is compared by its
// beginning, so a row may leave out what follows, such as the hint to try --help.
void TestKorvexPack::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList() << u"Usage: korvex-pack COMMAND"_s;
    QTest::newRow("unknown command") << QStringList{u"list"_s}
                                     << u"korvex-pack: unknown command \"list\"; 'korvex-pack --help' lists them"_s;
    QTest::newRow("unknown option") << QStringList{u"info"_s, u"PACK"_s, u"--all"_s}
                                    << u"korvex-pack info: Unknown option 'all'.\nTry 'korvex-pack info --help'."_s;
    QTest::newRow("argument missing") << QStringList{u"check"_s, u"PACK"_s}
                                      << u"korvex-pack check: 2 arguments expected, 1 given"_s;
    QTest::newRow("argument too many") << QStringList{u"info"_s, u"PACK"_s, u"more"_s}
                                       << u"korvex-pack info: 1 argument expected, 2 given"_s;
    QTest::newRow("unknown check format") << QStringList{u"check"_s, u"PACK"_s, u"ru"_s, u"--format"_s, u"xml"_s}
                                          << u"korvex-pack check: unknown format \"xml\"; give text or json"_s;
    QTest::newRow("unknown check severity")
        << QStringList{u"check"_s, u"PACK"_s, u"ru"_s, u"--severity"_s, u"fatal"_s}
        << u"korvex-pack check: unknown severity \"fatal\"; give error, warning or info"_s;
    // check also reads language files outside the pack, so its message says that no such file was
    // found either. export, replace and fill take only languages of the pack, and their message
    // ends with the list.
    QTest::newRow("language the pack does not have")
        << QStringList{u"check"_s, u"PACK"_s, u"fr"_s}
        << u"korvex-pack check: PACK: the pack has no language \"fr\"; it has el, en, ru, and there is no file \"fr\"\n"_s
           u"Try 'korvex-pack check --help'."_s;
    QTest::newRow("reference the pack does not have")
        << QStringList{u"check"_s, u"PACK"_s, u"ru"_s, u"--reference"_s, u"de"_s}
        << u"korvex-pack check: PACK: the pack has no language \"de\"; it has el, en, ru, and there is no file \"de\""_s;
    QTest::newRow("export of a language the pack does not have")
        << QStringList{u"export"_s, u"PACK"_s, u"fr"_s, u"--output"_s, u"fr.po"_s}
        << u"korvex-pack export: PACK: the pack has no language \"fr\"; it has el, en, ru\n"_s;
    // A language may be given with or without .gz and in either case, so "ru" and "RU.gz" name one
    // file. The message shows the name the file has on disk, not the one typed.
    QTest::newRow("check against the same language")
        << QStringList{u"check"_s, u"PACK"_s, u"ru"_s, u"--reference"_s, u"RU.gz"_s}
        << u"korvex-pack check: LANG and --reference are the same file, \"PACK/ru.gz\"; compare with another language"_s;
    // The comparison is made on the file that a name leads to: a path and a bare language name can
    // still be the same file.
    QTest::newRow("check against the same file by its path")
        << QStringList{u"check"_s, u"PACK"_s, u"PACK/ru.gz"_s, u"--reference"_s, u"ru"_s}
        << u"korvex-pack check: LANG and --reference are the same file, \"PACK/ru.gz\"; compare with another language"_s;
    QTest::newRow("export without output")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s} << u"korvex-pack export: no --output file given"_s;
    // The extension picks the format when --format is missing, and .txt stands for none. The
    // output file is named in the message as it was given.
    QTest::newRow("export to an extension of no format")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s, u"--output"_s, u"ru.txt"_s}
        << u"korvex-pack export: the extension of \"ru.txt\" names no format; give --format xliff, po, csv or tmx"_s;
    QTest::newRow("export of an unknown format")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s, u"--output"_s, u"ru.po"_s, u"--format"_s, u"docx"_s}
        << u"korvex-pack export: unknown format \"docx\"; give xliff, po, csv or tmx"_s;
    QTest::newRow("export with a memory but no reference to match it by")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s, u"--output"_s, u"ru.po"_s, u"--memory"_s, u"PACK"_s}
        << u"korvex-pack export: --memory needs --reference: the memory is matched by the reference's texts"_s;
    QTest::newRow("export to TMX without a reference")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s, u"--output"_s, u"ru.tmx"_s}
        << u"korvex-pack export: a TMX needs --reference: its units pair the reference's texts with the language's"_s;
    // --format wins over the extension here, .xml, and its value is read without regard to case.
    QTest::newRow("export to TMX with a memory")
        << QStringList{u"export"_s, u"PACK"_s,     u"ru"_s,     u"--reference"_s, u"en"_s,  u"--format"_s,
                       u"TMX"_s,    u"--output"_s, u"ru.xml"_s, u"--memory"_s,    u"PACK"_s}
        << u"korvex-pack export: --memory goes with XLIFF, PO and CSV; a TMX holds the language's own translations"_s;
    QTest::newRow("languages of a TMX for a PO") << QStringList{
        u"export"_s, u"PACK"_s, u"ru"_s, u"--reference"_s, u"en"_s, u"--output"_s, u"ru.po"_s, u"--target-language"_s,
        u"ru-RU"_s} << u"korvex-pack export: --source-language and --target-language name the languages of a TMX"_s;
    // fill needs both options, --reference and --memory, and each has a message of its own when it
    // is missing.
    QTest::newRow("fill without a reference")
        << QStringList{u"fill"_s, u"PACK"_s, u"ru"_s, u"--memory"_s, u"PACK"_s}
        << u"korvex-pack fill: no --reference given; the memory is matched by the reference's texts"_s;
    QTest::newRow("fill without a memory")
        << QStringList{u"fill"_s, u"PACK"_s, u"ru"_s, u"--reference"_s, u"en"_s}
        << u"korvex-pack fill: no --memory given; name an older pack or a TMX file"_s;
    QTest::newRow("fill against the same language")
        << QStringList{u"fill"_s, u"PACK"_s, u"ru"_s, u"--reference"_s, u"RU.gz"_s, u"--memory"_s, u"PACK"_s}
        << u"korvex-pack fill: LANG and --reference are the same file, \"PACK/ru.gz\"; fill from another language"_s;
    QTest::newRow("fill of a language the pack does not have")
        << QStringList{u"fill"_s, u"PACK"_s, u"fr"_s, u"--reference"_s, u"en"_s, u"--memory"_s, u"PACK"_s}
        << u"korvex-pack fill: PACK: the pack has no language \"fr\"; it has el, en, ru\n"_s;
    // The pack's file is en.gz. The name is compared without regard to case, so EN.gz is refused
    // as well, even where the file system would keep the two apart.
    QTest::newRow("fill over a file of the pack")
        << QStringList{u"fill"_s,     u"PACK"_s, u"ru"_s,       u"--reference"_s, u"en"_s,
                       u"--memory"_s, u"PACK"_s, u"--output"_s, u"PACK/EN.gz"_s}
        << u"korvex-pack fill: \"PACK/EN.gz\" is a file of the pack itself; give another --output"_s;
    QTest::newRow("import of an unknown format")
        << QStringList{u"import"_s, u"PACK"_s, u"ru"_s, u"ru.po"_s, u"--format"_s, u"docx"_s}
        << u"korvex-pack import: unknown format \"docx\"; give xliff, po or csv"_s;
    QTest::newRow("export over a file of the pack")
        << QStringList{u"export"_s, u"PACK"_s, u"ru"_s, u"--format"_s, u"po"_s, u"--output"_s, u"PACK/EN.gz"_s}
        << u"korvex-pack export: \"PACK/EN.gz\" is a file of the pack itself; give another --output"_s;
    // The offset is 2, the length of "a(", because only at the end of the expression is it clear
    // that the parenthesis is never closed.
    QTest::newRow("replace with an expression that does not compile")
        << QStringList{u"replace"_s, u"PACK"_s, u"ru"_s, u"a("_s, u"x"_s, u"--regex"_s}
        << u"korvex-pack replace: the regular expression does not compile: missing closing parenthesis at offset 2\n"_s;
    // An empty FIND is an error in the call, not a search without a match, which would end with
    // status 0 and write the language as it is.
    QTest::newRow("replace of nothing") << QStringList{u"replace"_s, u"PACK"_s, u"ru"_s, QString(), u"x"_s}
                                        << u"korvex-pack replace: FIND is empty; give a text to find\n"_s;
    QTest::newRow("replace in a language the pack does not have")
        << QStringList{u"replace"_s, u"PACK"_s, u"fr"_s, u"a"_s, u"b"_s}
        << u"korvex-pack replace: PACK: the pack has no language \"fr\"; it has el, en, ru\n"_s;
    QTest::newRow("replace over a file of the pack")
        << QStringList{u"replace"_s, u"PACK"_s, u"ru"_s, u"a"_s, u"b"_s, u"--output"_s, u"PACK/RU.gz"_s}
        << u"korvex-pack replace: \"PACK/RU.gz\" is a file of the pack itself; give another --output"_s;
    // No ru.po is made for this test, yet the status is 2 and not the 3 of a file that cannot be
    // opened: the output is judged before the exchange file is read.
    QTest::newRow("import over a file of the pack")
        << QStringList{u"import"_s, u"PACK"_s, u"ru"_s, u"ru.po"_s, u"--output"_s, u"PACK/ru.gz"_s}
        << u"korvex-pack import: \"PACK/ru.gz\" is a file of the pack itself; give another --output"_s;
}

void TestKorvexPack::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // The search is case-sensitive, so the word "pack" in the messages and in the program's name
    // stays as it is and only the capital PACK becomes a path.
    arguments.replaceInStrings(u"PACK"_s, m_pack);
    message.replace(u"PACK"_s, m_pack);
    const Run run = korvexPack(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // Nothing of a refused call may reach standard output, where a script would take it for a
    // result.
    QCOMPARE(run.out, QString());
}

// Failures of the files and not of the call, all with status 3. The files that the rows name are
// made in the test function. A message that stops after the file's name leaves the system's own
// reason unchecked.
void TestKorvexPack::fileThatCannotBeReadOrWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no pack there") << QStringList{u"info"_s, u"DIR/none"_s}
                                   << u"korvex-pack info: Cannot open file \"DIR/none/HeaderInfo.bin\". "_s;
    // The index is complete but for its last 2 bytes, so reading stops inside the table of slots.
    QTest::newRow("index cut inside its table")
        << QStringList{u"info"_s, u"DIR/cut"_s}
        << u"korvex-pack info: DIR/cut/HeaderInfo.bin: Read beyond end of file"_s;
    QTest::newRow("index of two strings")
        << QStringList{u"info"_s, u"DIR/two"_s}
        << u"korvex-pack info: DIR/two/HeaderInfo.bin: it counts 2 strings; a pack has at least 3"_s;
    QTest::newRow("language file by a path that leads nowhere")
        << QStringList{u"check"_s, u"PACK"_s, u"SAVED_LANGUAGES/fr.gz"_s}
        << u"korvex-pack check: Cannot open file \"SAVED_LANGUAGES/fr.gz\". No such file or directory\n"_s;
    // The small pack's language holds 6 units and the sample's slots take 5003, so the data is
    // sound by itself but ends long before the index does.
    QTest::newRow("language file of another layout")
        << QStringList{u"check"_s, u"PACK"_s, u"SMALL/ru.gz"_s}
        << u"korvex-pack check: SMALL/ru.gz: it ends before the last slot of the pack's index"_s;
    QTest::newRow("damaged language file") << QStringList{u"check"_s, u"PACK"_s, u"el"_s}
                                           << u"korvex-pack check: PACK/el.gz: its compressed data is damaged"_s;
    // Here LANG is sound and the reference is the short file. The message has to name the file at
    // fault, which is not the one being checked.
    QTest::newRow("language file too short")
        << QStringList{u"check"_s, u"PACK"_s, u"en"_s, u"--reference"_s, u"ru"_s}
        << u"korvex-pack check: PACK/ru.gz: it ends before the last slot of the pack's index"_s;
    QTest::newRow("exchange file missing") << QStringList{u"import"_s, u"PACK"_s, u"en"_s, u"DIR/none.po"_s}
                                           << u"korvex-pack import: Cannot open file \"DIR/none.po\". "_s;
    // Opening a FIFO for reading waits for a writer, and none ever comes. The kind of file has to
    // be checked first, or the run would hang until the time limit of korvexPack().
    QTest::newRow("index that is a FIFO")
        << QStringList{u"info"_s, u"DIR/fifo"_s}
        << u"korvex-pack info: Cannot open file \"DIR/fifo/HeaderInfo.bin\". Not a regular file\n"_s;
    // The link leads to /dev/zero, which never ends, so a program that read to the end of the file
    // would not stop.
    QTest::newRow("index that leads to a device")
        << QStringList{u"info"_s, u"DIR/device"_s}
        << u"korvex-pack info: Cannot open file \"DIR/device/HeaderInfo.bin\". Not a regular file\n"_s;
    // The file has 64 MB, far over the limit that the message states for this pack. It is refused
    // by its size, before its contents matter.
    QTest::newRow("exchange file larger than any of the pack")
        << QStringList{u"import"_s, u"PACK"_s, u"en"_s, u"DIR/huge.po"_s, u"--output"_s, u"DIR/en.gz"_s}
        << u"korvex-pack import: Cannot open file \"DIR/huge.po\". It is larger than the 1903120 bytes"_s;
    QTest::newRow("save directory that cannot be made")
        << QStringList{u"import"_s, u"DIR/saved-is-a-file"_s, u"en"_s, u"DIR/en.csv"_s}
        << u"korvex-pack import: Cannot create directory \"DIR/saved-is-a-file/SAVED_LANGUAGES\". File exists\n"_s;
    // A dry run writes nothing but still has to read the language, so damage in it is reported
    // just the same.
    QTest::newRow("replace in a damaged language file")
        << QStringList{u"replace"_s, u"PACK"_s, u"el"_s, u"a"_s, u"b"_s, u"--dry-run"_s}
        << u"korvex-pack replace: PACK/el.gz: its compressed data is damaged\n"_s;
    QTest::newRow("replace into a save directory that cannot be made")
        << QStringList{u"replace"_s, u"DIR/saved-is-a-file"_s, u"en"_s, u"a"_s, u"c"_s}
        << u"korvex-pack replace: Cannot create directory \"DIR/saved-is-a-file/SAVED_LANGUAGES\". File exists\n"_s;
    QTest::newRow("output in a folder that is not there")
        << QStringList{u"export"_s, u"PACK"_s, u"en"_s, u"--output"_s, u"DIR/none/en.csv"_s}
        << u"korvex-pack export: Cannot create file \"DIR/none/en.csv\". "_s;
    // Expanded, the entity would be 10^9 letters; a memory is outside input, read with no entity at all.
    QTest::newRow("memory with an entity bomb")
        << QStringList{u"fill"_s, u"SMALL"_s, u"ru"_s, u"--reference"_s, u"en"_s, u"--memory"_s, u"DIR/bomb.tmx"_s}
        << u"korvex-pack fill: DIR/bomb.tmx:3: the document type declares an entity; a memory file may not "_s
           u"declare entities\n"_s;
    QTest::newRow("memory with an external entity")
        << QStringList{u"export"_s,   u"SMALL"_s,     u"ru"_s,       u"--reference"_s,     u"en"_s,
                       u"--output"_s, u"DIR/ru.po"_s, u"--memory"_s, u"DIR/external.tmx"_s}
        << u"korvex-pack export: DIR/external.tmx:2: the document type declares an entity; a memory file may not "_s
           u"declare entities\n"_s;
    QTest::newRow("memory that is not there")
        << QStringList{u"fill"_s, u"SMALL"_s, u"ru"_s, u"--reference"_s, u"en"_s, u"--memory"_s, u"DIR/none.tmx"_s}
        << u"korvex-pack fill: Cannot open file \"DIR/none.tmx\". No such file or directory\n"_s;
    // The pack to be filled is sound; the damaged file belongs to the memory. --memory-language
    // picks el there, although the language being filled is ru.
    QTest::newRow("memory pack whose language file is damaged") << QStringList{
        u"fill"_s, u"SMALL"_s, u"ru"_s, u"--reference"_s, u"en"_s, u"--memory"_s, u"PACK"_s, u"--memory-language"_s,
        u"el"_s} << u"korvex-pack fill: PACK/el.gz: its compressed data is damaged\n"_s;
    QTest::newRow("fill into a save directory that cannot be made")
        << QStringList{u"fill"_s, u"DIR/saved-is-a-file"_s, u"ru"_s, u"--reference"_s, u"en"_s, u"--memory"_s,
                       u"SMALL"_s}
        << u"korvex-pack fill: Cannot create directory \"DIR/saved-is-a-file/SAVED_LANGUAGES\". File exists\n"_s;
}

void TestKorvexPack::fileThatCannotBeReadOrWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Everything is made anew for every row, since init() gives each row an empty directory,
    // though a row uses only one or two of these files.
    QDir().mkpath(file(u"cut"_s));
    writeFile(file(u"cut/HeaderInfo.bin"_s), fixtures::indexForSlots({4, 2, 0}).chopped(2));
    QDir().mkpath(file(u"two"_s));
    writeFile(file(u"two/HeaderInfo.bin"_s), fixtures::indexForSlots({4, 2}));
    // These two overwrite files of the sample's copy: el is no longer compressed data, and ru
    // decompresses well but has a single unit after its header.
    writeFile(packFile(u"el.gz"_s), "PDKMLFS v1.0 is no zlib stream");
    writeFile(packFile(u"ru.gz"_s), fixtures::zlibCompress(fixtures::languageHeader() + "ab"));
    QDir().mkpath(file(u"fifo"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(file(u"fifo/HeaderInfo.bin"_s)).constData(), 0600), 0);
    QDir().mkpath(file(u"device"_s));
    QVERIFY(QFile::link(u"/dev/zero"_s, file(u"device/HeaderInfo.bin"_s)));
    // resize() sets the length without writing 64 MB of data.
    QFile huge(file(u"huge.po"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(64) << 20));
    huge.close();
    QDir().mkpath(file(u"saved-is-a-file"_s));
    // All but SAVED_LANGUAGES is in order in this pack, and both languages are readable, so that
    // import, replace and fill get as far as making the directory. There they meet a plain file of
    // that name.
    writeFile(file(u"saved-is-a-file/HeaderInfo.bin"_s), fixtures::indexForSlots({4, 2, 0}));
    writeFile(file(u"saved-is-a-file/en.gz"_s), languageFile({{4, u"a"_s}, {2, u"b"_s}, {0, QString()}}));
    writeFile(file(u"saved-is-a-file/SAVED_LANGUAGES"_s), "a file where the directory should be");
    writeFile(file(u"saved-is-a-file/ru.gz"_s), languageFile({{4, u"a %s"_s}, {2, u"b"_s}, {0, QString()}}));
    writeFile(file(u"en.csv"_s), "item,text\n1,x\n");
    QByteArray laughs = "<!ENTITY a \"ha\">\n";
    for (char level = 'b'; level <= 'j'; ++level)
        laughs += "<!ENTITY " + QByteArray(1, level) + " \"" + QByteArray("&") + char(level - 1) + ";" + QByteArray("&")
                  + char(level - 1) + ";" + QByteArray("&") + char(level - 1) + ";\">\n";
    // The XML declaration and the opening of the document type take two lines, so the first entity
    // is declared on the third, which the message names. The entity is used in the Russian text,
    // where a reader that accepted it would have to expand it.
    writeFile(file(u"bomb.tmx"_s), "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n" + laughs
                                       + "]>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu>"
                                         "<tuv xml:lang=\"en\"><seg>a %s</seg></tuv><tuv xml:lang=\"ru\"><seg>&j;</seg>"
                                         "</tuv></tu></body></tmx>\n");
    writeFile(file(u"external.tmx"_s),
              "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
              "<tmx version=\"1.4\"><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>OK</seg></tuv>"
              "<tuv xml:lang=\"ru\"><seg>&secret;</seg></tuv></tu></body></tmx>\n");
    arguments.replaceInStrings(u"PACK"_s, m_pack);
    arguments.replaceInStrings(u"SMALL"_s, m_small);
    arguments.replaceInStrings(u"DIR"_s, m_dir->path());
    message.replace(u"PACK"_s, m_pack);
    message.replace(u"SMALL"_s, m_small);
    message.replace(u"DIR"_s, m_dir->path());
    const Run run = korvexPack(arguments);
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
}

void TestKorvexPack::runningOutOfMemoryIsAFailure()
{
    // The sanitizer maps its bookkeeping at the start, so under the limit set below the program
    // would fail before it came to the pack.
    if (AddressSanitizer)
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
    // The most strings an index may have, in slots of 0: their index (80 MB once read)
    // fits the memory that the process is given, their texts' column alone (240 MB)
    // does not.
    const QString pack = file(u"many"_s);
    QDir().mkpath(pack);
    QFile index(pack + u"/HeaderInfo.bin"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    // Only 28 bytes are written: 24 zero bytes and the size of the table, 40,000,000 bytes for
    // 10,000,000 entries of 4. The resize then extends the file with zeros, which makes every slot
    // length 0 without a buffer of that size here.
    index.write(QByteArray(24, '\0') + fixtures::le32(4 * 10'000'000));
    QVERIFY(index.resize(36 + 4 * qint64(10'000'000)));
    index.close();
    // The empty file makes ru a language of the pack. It is no valid language file, but memory has
    // to run out before that could be told, and the expected message shows that it does.
    writeFile(pack + u"/ru.gz"_s, QByteArray());
    const Run run = korvexPack({u"check"_s, pack, u"ru"_s}, [](QProcess &process) {
        // The modifier runs in the child between fork and exec, so the limit holds for korvex-pack
        // and not for the test itself. It is kept across exec. Only calls that are allowed after a
        // fork may stand here, and so it does no more than set the limit.
        process.setChildProcessModifier([] {
            const rlimit limit{qint64(256) << 20, qint64(256) << 20};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    });
    QCOMPARE(run.err, u"korvex-pack check: Out of memory\n"_s);
    QCOMPARE(run.exitCode, 3);
}

// One row for each way in which results reach standard output: info, findings as text, findings as
// JSON, and help.
void TestKorvexPack::resultsLostOnAFullOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("info") << QStringList{u"info"_s, u"SMALL"_s};
    QTest::newRow("check, one finding a line")
        << QStringList{u"check"_s, u"SMALL"_s, u"ru"_s, u"--reference"_s, u"en"_s};
    QTest::newRow("check as JSON") << QStringList{u"check"_s, u"SMALL"_s, u"ru"_s, u"--format"_s, u"json"_s};
    QTest::newRow("help") << QStringList{u"export"_s, u"--help"_s};
}

void TestKorvexPack::resultsLostOnAFullOutput()
{
    QFETCH(QStringList, arguments);
    arguments.replaceInStrings(u"SMALL"_s, m_small);
    // Every write to /dev/full fails as on a full disk. Output is usually buffered, so the failure
    // may show only when the buffer is flushed at the end; a program that did not look there would
    // report success with its results lost.
    const Run run = korvexPack(arguments, [](QProcess &process) { process.setStandardOutputFile(u"/dev/full"_s); });
    // Compared at its end, because check also writes its summary to standard error.
    QVERIFY2(run.err.endsWith(u"korvex-pack: the results cannot be written to standard output: "_s
                              u"No space left on device\n"_s),
             qPrintable(run.err));
    // The status must be 3 even for check, whose findings alone would have given 1: a caller has
    // to learn that the output is incomplete.
    QCOMPARE(run.exitCode, 3);
}

void TestKorvexPack::infoOfTheSamplePack()
{
    const Run run = korvexPack({u"info"_s, m_pack});
    QCOMPARE(run.exitCode, 0);
    // For each language the units used and the units free add up to the slot units, for el 2816 +
    // 2187 = 5003. When the sample changes, all these numbers have to change with it.
    QCOMPARE(run.out, u"strings: 300\n"
                      u"languages: 3\n"
                      u"slot units: 5003\n"
                      u"longest slot: 38\n"
                      u"slots of 0 or less: 0\n"
                      u"el: 300 filled, 0 empty, 2816 units used, 2187 free\n"
                      u"en: 300 filled, 0 empty, 3118 units used, 1885 free\n"
                      u"ru: 300 filled, 0 empty, 3665 units used, 1338 free\n"_s);
    QCOMPARE(run.err, QString());
}

void TestKorvexPack::infoListsLanguagesInTheEditorsOrder()
{
    // By the names in capitals, so "_" comes after the letters and "B" before "en".
    for (const QString &name : {u"_x.gz"_s, u"B.gz"_s})
        QVERIFY(QFile::copy(m_small + u"/en.gz"_s, m_small + u'/' + name));
    const Run run = korvexPack({u"info"_s, m_small});
    QCOMPARE(run.exitCode, 0);
    QStringList languages;
    // The languages are taken from the lines that end in " free", which the totals at the top do
    // not, and the name is what stands before the first colon.
    for (const QString &line : run.out.split(u'\n')) {
        if (line.endsWith(u" free"_s))
            languages.append(line.section(u':', 0, 0));
    }
    // Sorted by the bytes of their names, "_x" would come before "en", as "_" lies between the
    // capital and the small letters. In capitals it comes after them all.
    QCOMPARE(languages, (QStringList{u"B"_s, u"en"_s, u"ru"_s, u"_x"_s}));
}

void TestKorvexPack::checkPrintsOneFindingALine()
{
    // The language is given as ru.gz and shown as ru in the output.
    const Run run = korvexPack({u"check"_s, m_small, u"ru.gz"_s, u"--reference"_s, u"en"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, u"ru:1: error: placeholders \"%s\" differ from the reference's \"%d\"\n"
                      u"ru:1: info: fills its slot of 4 to the last unit\n"
                      u"ru:2: info: same text as the reference, perhaps not translated\n"
                      u"ru:2: info: fills its slot of 2 to the last unit\n"_s);
    // The summary goes to standard error, so standard output holds findings only. Used are 4 + 2
    // units of the 4 + 2 + 0 that the slots have, which leaves 0 free. Item 3 counts as empty but
    // is no finding, because its reference is empty too.
    QCOMPARE(run.err, u"ru: 3 strings, 2 filled, 1 empty, 1 same as the reference, 6 units used, 0 free; "
                      u"1 error, 0 warnings, 3 infos\n"_s);
}

// The sample's Russian gives infos but no error and no warning, and for that the status is 0. A
// text that fills its slot must not make a build fail.
void TestKorvexPack::checkWithInfosAloneSucceeds()
{
    const Run run = korvexPack({u"check"_s, m_pack, u"ru"_s, u"--reference"_s, u"en"_s});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(u"ru:1: info: fills its slot of 9 to the last unit\n"_s));
    QVERIFY(!run.out.contains(u": error: "_s) && !run.out.contains(u": warning: "_s));
}

void TestKorvexPack::checkAsJson()
{
    const Run run = korvexPack({u"check"_s, m_small, u"ru"_s, u"--reference"_s, u"en"_s, u"--format"_s, u"json"_s});
    QCOMPARE(run.exitCode, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    // The whole of standard output has to parse as a single document, so any other line in it
    // would fail here.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(report[u"language"_s].toString(), u"ru"_s);
    QCOMPARE(report[u"reference"_s].toString(), u"en"_s);
    const QJsonObject counts = report[u"counts"_s].toObject();
    QCOMPARE(counts[u"strings"_s].toInt(), 3);
    QCOMPARE(counts[u"filled"_s].toInt(), 2);
    QCOMPARE(counts[u"sameAsReference"_s].toInt(), 1);
    QCOMPARE(counts[u"errors"_s].toInt(), 1);
    // Findings come in the order of the text output, so the first is the placeholder error of item
    // 1.
    const QJsonObject first = report[u"findings"_s].toArray().first().toObject();
    QCOMPARE(first[u"item"_s].toInt(), 1);
    QCOMPARE(first[u"severity"_s].toString(), u"error"_s);
    QCOMPARE(first[u"kind"_s].toString(), u"placeholders"_s);
}

// Where check looks for LANG and --reference: in the pack, by a path, or in the working directory.
// The saved files differ from the pack's ru in item 2, "Ja" instead of "OK", so a missing "same
// text" finding shows that a saved file was read. NAME stands for the language as it was typed,
// which is how the findings name a file outside the pack's languages.
void TestKorvexPack::checkReadsAnyLanguageFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("exitCode");
    const QString saved = u"NAME:1: error: placeholders \"%s\" differ from the reference's \"%d\"\n"_s
                          u"NAME:1: info: fills its slot of 4 to the last unit\n"_s
                          u"NAME:2: info: fills its slot of 2 to the last unit\n"_s;
    // The working directory, DIR, has no SAVED_LANGUAGES, so the relative path can be found only
    // from the pack's folder.
    QTest::newRow("saved language, from the pack")
        << QStringList{u"check"_s, u"SMALL"_s, u"SAVED_LANGUAGES/ru.gz"_s, u"--reference"_s, u"en"_s} << u"DIR"_s
        << QString(saved).replace(u"NAME"_s, u"SAVED_LANGUAGES/ru.gz"_s) << 1;
    // The pack's folder has a ru.gz too. The leading "./" makes this a path, and the file of the
    // working directory is taken.
    QTest::newRow("saved language, from the working directory")
        << QStringList{u"check"_s, u"SMALL"_s, u"./ru.gz"_s, u"--reference"_s, u"en"_s} << u"SMALL/SAVED_LANGUAGES"_s
        << QString(saved).replace(u"NAME"_s, u"./ru.gz"_s) << 1;
    QTest::newRow("saved language by its whole path")
        << QStringList{u"check"_s, u"SMALL"_s, u"SMALL/SAVED_LANGUAGES/ru.gz"_s, u"--reference"_s, u"en"_s} << u"DIR"_s
        << QString(saved).replace(u"NAME"_s, u"SMALL/SAVED_LANGUAGES/ru.gz"_s) << 1;
    // A bare name is first looked up among the languages of the pack. draft is none of them, so
    // the file in the working directory is read.
    QTest::newRow("file named without a directory that is no language of the pack")
        << QStringList{u"check"_s, u"SMALL"_s, u"draft.gz"_s, u"--reference"_s, u"en"_s} << u"SMALL/SAVED_LANGUAGES"_s
        << QString(saved).replace(u"NAME"_s, u"draft.gz"_s) << 1;
    // The working directory has a ru.gz as well, but a bare name that is a language of the pack
    // means that language. The "same text" finding of item 2 proves it.
    QTest::newRow("language of the pack before a file of its name in the working directory")
        << QStringList{u"check"_s, u"SMALL"_s, u"ru.gz"_s, u"--reference"_s, u"en"_s} << u"SMALL/SAVED_LANGUAGES"_s
        << u"ru:1: error: placeholders \"%s\" differ from the reference's \"%d\"\n"_s
           u"ru:1: info: fills its slot of 4 to the last unit\n"_s
           u"ru:2: info: same text as the reference, perhaps not translated\n"_s
           u"ru:2: info: fills its slot of 2 to the last unit\n"_s
        << 1;
    // "a %s" and the saved "%s b" have the same placeholder, and "OK" differs from "Ja", so only
    // the infos on full slots remain and the status is 0. Against the pack's own en there would be
    // an error.
    QTest::newRow("reference by its path")
        << QStringList{u"check"_s, u"SMALL"_s, u"ru"_s, u"--reference"_s, u"SAVED_LANGUAGES/ru.gz"_s} << u"DIR"_s
        << u"ru:1: info: fills its slot of 4 to the last unit\nru:2: info: fills its slot of 2 to the last unit\n"_s
        << 0;
}

void TestKorvexPack::checkReadsAnyLanguageFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, out);
    QFETCH(int, exitCode);
    QDir().mkpath(m_small + u"/SAVED_LANGUAGES"_s);
    const QByteArray saved = languageFile({{4, u"%s b"_s}, {2, u"Ja"_s}, {0, QString()}});
    writeFile(m_small + u"/SAVED_LANGUAGES/ru.gz"_s, saved);
    writeFile(m_small + u"/SAVED_LANGUAGES/draft.gz"_s, saved);
    // Takes its text by value, so the row's columns stay as they are and it can serve both the
    // working directory and the expected output.
    const auto placed = [&](QString text) {
        return text.replace(u"SMALL"_s, m_small).replace(u"DIR"_s, m_dir->path());
    };
    arguments = arguments.replaceInStrings(u"SMALL"_s, m_small);
    const Run run =
        korvexPack(arguments, [&](QProcess &process) { process.setWorkingDirectory(placed(workingDirectory)); });
    QCOMPARE(run.out, placed(out));
    QCOMPARE(run.exitCode, exitCode);
}

// --severity sets the lowest severity shown, and it governs three things together: the findings
// printed, the counts at the end of the summary, and the exit status.
void TestKorvexPack::checkSeverity_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("exitCode");
    const QString error = u"de:1: error: placeholders \"%s\" differ from the reference's \"%d\"\n"_s;
    const QString warnings = u"de:1: warning: 1 line break where the reference has 0\n"_s
                             u"de:1: warning: trailing spaces or line breaks differ from the reference\n"_s;
    const QString infos = u"de:2: info: same text as the reference, perhaps not translated\n"_s
                          u"de:2: info: fills its slot of 2 to the last unit\n"_s;
    QTest::newRow("every finding without the option")
        << u"de"_s << QStringList() << error + warnings + infos << u"1 error, 2 warnings, 2 infos"_s << 1;
    QTest::newRow("info is every finding") << u"de"_s << QStringList{u"--severity"_s, u"info"_s}
                                           << error + warnings + infos << u"1 error, 2 warnings, 2 infos"_s << 1;
    QTest::newRow("warning leaves out the infos")
        << u"de"_s << QStringList{u"--severity"_s, u"warning"_s} << error + warnings << u"1 error, 2 warnings"_s << 1;
    QTest::newRow("error leaves out the warnings")
        << u"de"_s << QStringList{u"--severity"_s, u"error"_s} << error << u"1 error"_s << 1;
    // fr has warnings but no error. With the warnings left out nothing remains to fail on, so the
    // status is 0 and the summary counts errors alone.
    QTest::newRow("warnings left out do not fail")
        << u"fr"_s << QStringList{u"--severity"_s, u"error"_s} << QString() << u"0 errors"_s << 0;
}

void TestKorvexPack::checkSeverity()
{
    QFETCH(QString, language);
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QFETCH(QString, found);
    QFETCH(int, exitCode);
    // Against the reference "%d a" this text has another placeholder, an error, and a line break
    // at its end, two warnings: one for the number of breaks and one for the different ending.
    // With 3 units it does not fill its slot of 4, so item 1 has no info.
    writeFile(m_small + u"/de.gz"_s, languageFile({{4, u"%s\n"_s}, {2, u"OK"_s}, {0, QString()}}));
    // The placeholder is right here, so the same line break leaves two warnings and no error.
    writeFile(m_small + u"/fr.gz"_s, languageFile({{4, u"%d\n"_s}, {2, u"Ja"_s}, {0, QString()}}));
    const Run run = korvexPack(QStringList{u"check"_s, m_small, language, u"--reference"_s, u"en"_s} + options);
    QCOMPARE(run.out, out);
    // Only the end is compared: the summary begins with numbers of strings and units that do not
    // depend on the option.
    QVERIFY2(run.err.endsWith(u" free; "_s + found + u'\n'), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
}

void TestKorvexPack::checkAsJsonWithASeverity()
{
    const Run run = korvexPack({u"check"_s, m_small, u"ru"_s, u"--reference"_s, u"en"_s, u"--format"_s, u"json"_s,
                                u"--severity"_s, u"warning"_s});
    QCOMPARE(run.exitCode, 1);
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(report[u"findings"_s].toArray().size(), 1);
    const QJsonObject counts = report[u"counts"_s].toObject();
    QCOMPARE(counts[u"errors"_s].toInt(), 1);
    // A severity that is shown has a count even when it is 0, while one that is left out has no
    // key at all. A reader can so tell "none found" from "not asked for".
    QCOMPARE(counts[u"warnings"_s].toInt(), 0);
    QVERIFY(!counts.contains(u"infos"_s));
}

void TestKorvexPack::exportAndImportGiveTheSameLanguageFile_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("XLIFF by .xlf") << u"ru.xlf"_s << QStringList();
    QTest::newRow("XLIFF by .xliff") << u"ru.xliff"_s << QStringList();
    QTest::newRow("PO") << u"ru.po"_s << QStringList();
    QTest::newRow("CSV") << u"ru.csv"_s << QStringList();
    // The extension .txt names no format, so both commands need the option. The other rows leave
    // the choice to the extension.
    QTest::newRow("CSV named by --format") << u"ru.txt"_s << QStringList{u"--format"_s, u"CSV"_s};
}

void TestKorvexPack::exportAndImportGiveTheSameLanguageFile()
{
    QFETCH(QString, exchange);
    QFETCH(QStringList, options);
    // Exports Russian and imports the file into Greek. That makes every row a change, and the
    // result can be compared with the pack's own ru.gz.
    const Run exported = korvexPack(
        QStringList{u"export"_s, m_pack, u"ru"_s, u"--reference"_s, u"en"_s, u"--output"_s, file(exchange)} + options);
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.err, QString());

    // Every Greek text of the sample differs from the Russian one: a reader that lost
    // a row would leave its Greek text behind.
    const Run imported = korvexPack(QStringList{u"import"_s, m_pack, u"el"_s, file(exchange), u"--force"_s} + options);
    QCOMPARE(imported.exitCode, 0);
    // Each Russian text changes its row, and what the import finds in it against its
    // English source is what check finds in Russian against English.
    const Run checked = korvexPack({u"check"_s, m_pack, u"ru"_s, u"--reference"_s, u"en"_s});
    // check prints "ru:1: info: ..." and import "FILE:LINE: item 1: info: ...". Both are brought
    // to "1: info: ..." so that the lists can be compared; here that means dropping the language
    // before the first colon.
    QStringList expected;
    for (const QString &finding : checked.out.split(u'\n', Qt::SkipEmptyParts))
        expected.append(finding.section(u':', 1));
    QStringList told = imported.err.split(u'\n', Qt::SkipEmptyParts);
    // takeLast() also removes the summary, which leaves only findings in the list for the loop
    // below. The test for an empty list has to come first, since takeLast() must not be called on
    // one.
    QVERIFY2(!told.isEmpty()
                 && told.takeLast().startsWith(u"korvex-pack import: the check finds 0 errors, 0 warnings, "_s),
             qPrintable(imported.err));
    for (QString &finding : told) {
        // The file's name is cut off as a whole, because the path may itself contain colons. What
        // is left starts with the line in the exchange file, which differs from format to format
        // and goes with everything up to ": item ".
        const QString place = QDir::toNativeSeparators(file(exchange)) + u':';
        QVERIFY2(finding.startsWith(place), qPrintable(finding));
        finding = finding.sliced(place.size()).section(u": item "_s, 1);
    }
    // Two empty lists would be equal as well and prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(told, expected);
    // Without --output the import saves under the name of the language it was given, el, in
    // SAVED_LANGUAGES, and the el.gz of the pack stays as it is. --force was needed because the
    // file names ru as its language.
    const QString saved = m_pack + u"/SAVED_LANGUAGES/el.gz"_s;
    QCOMPARE(imported.out, QDir::toNativeSeparators(saved) + u": 300 texts changed\n"_s);
    QCOMPARE(fixtures::zlibInflate(readFile(saved)), fixtures::zlibInflate(readFile(packFile(u"ru.gz"_s))));
}

// `linkTarget` is what output.po points to: the file itself, which may not exist yet, or
// ru-link.po, which in turn points to that file.
void TestKorvexPack::exportWritesThroughALink_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<bool>("targetThere");
    QTest::newRow("link to a file") << u"checkout/ru.po"_s << true;
    QTest::newRow("link to a file not yet there") << u"checkout/ru.po"_s << false;
    QTest::newRow("link to a link") << u"ru-link.po"_s << true;
}

void TestKorvexPack::exportWritesThroughALink()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, targetThere);
    QDir().mkpath(file(u"checkout"_s));
    if (targetThere)
        writeFile(file(u"checkout/ru.po"_s), "an older export");
    // This link is made in every row, though only the last one goes through it. A link may point
    // to a file that does not exist, so the order in which the two are made does not matter.
    QVERIFY(QFile::link(file(u"checkout/ru.po"_s), file(u"ru-link.po"_s)));
    const QString output = file(u"output.po"_s);
    QVERIFY(QFile::link(file(linkTarget), output));

    const Run run = korvexPack({u"export"_s, m_small, u"ru"_s, u"--output"_s, output});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // A program that wrote a temporary file and renamed it over the output would replace the link
    // by a plain file, and the file behind it would keep its old text. Both halves are checked:
    // the link is still there, and the new text has arrived at its end.
    QVERIFY(QFileInfo(output).isSymLink());
    QVERIFY(readFile(file(u"checkout/ru.po"_s)).contains("msgstr \"a %s\""));
}

void TestKorvexPack::importRefusesAFileOfAnotherLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // The language stands in the header entry, the one with an empty msgid. The entry for item 2
    // is in order, so nothing but the header can be the reason for the refusal.
    QTest::newRow("PO whose Language is another")
        << u"el.po"_s
        << QByteArray("msgid \"\"\nmsgstr \"Language: el\\n\"\n\nmsgctxt \"2\"\nmsgid \"OK\"\nmsgstr \"Ja\"\n")
        << u"the file was made for the language \"el\", not \"ru\""_s;
    QTest::newRow("XLIFF whose target language is another")
        << u"el.xlf"_s
        << QByteArray("<xliff version=\"1.2\"><file original=\"el.gz\" target-language=\"el\"><body>"
                      "<trans-unit id=\"2\"><source>OK</source><target>Ja</target></trans-unit></body></file></xliff>")
        << u"the file was made for the language \"el\", not \"ru\""_s;
    // This file has no target language, so the name of the file it was made from decides. The
    // message repeats that name as the file spells it, in capitals.
    QTest::newRow("XLIFF made from another language file")
        << u"el.xlf"_s
        << QByteArray("<xliff version=\"1.2\"><file original=\"EL.GZ\"><body>"
                      "<trans-unit id=\"2\"><source>OK</source><target>Ja</target></trans-unit></body></file></xliff>")
        << u"the file was made from the language file \"EL.GZ\", not \"ru.gz\""_s;
}

void TestKorvexPack::importRefusesAFileOfAnotherLanguage()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    writeFile(file(name), content);
    const QString target = file(u"ru.gz"_s);
    // First without --force, then with it and otherwise the same. The refusal has status 1, since
    // the call is right and the content is not, and it must leave no file at the target.
    const Run refused = korvexPack({u"import"_s, m_small, u"ru"_s, file(name), u"--output"_s, target});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, QDir::toNativeSeparators(file(name)) + u": "_s + reason
                              + u"; nothing is written (--force imports it all the same)\n"_s);
    QVERIFY(!QFileInfo::exists(target));

    const Run forced = korvexPack({u"import"_s, m_small, u"ru"_s, file(name), u"--output"_s, target, u"--force"_s});
    QCOMPARE(forced.exitCode, 0);
    // Only item 2 is in the file; item 1 keeps the text of the pack's ru. The two texts fill their
    // slots of 4 and 2, so no padding is needed, and item 3 has a slot of 0 and adds nothing.
    QCOMPARE(fixtures::zlibInflate(readFile(target)),
             fixtures::languagePlain(fixtures::le16(u"a %s"_s) + fixtures::le16(u"Ja"_s)));
}

void TestKorvexPack::importKeepsWhatTheEditorSaved()
{
    writeFile(file(u"ru.csv"_s), "item,text\n2,Ja\n");
    QDir().mkpath(m_small + u"/SAVED_LANGUAGES"_s);
    const QString saved = m_small + u"/SAVED_LANGUAGES/ru.gz"_s;
    // Deliberately no language file: that something is there must be enough for the refusal,
    // whatever it contains.
    writeFile(saved, "saved in the editor");
    const Run refused = korvexPack({u"import"_s, m_small, u"ru"_s, file(u"ru.csv"_s)});
    // This is status 2, a matter of the options given, because --output or --force settles it.
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.startsWith(u"korvex-pack import: \""_s + QDir::toNativeSeparators(saved)
                                    + u"\" is there already and may hold what the editor saved; give --output, "_s
                                      u"or --force to replace it\n"_s),
             qPrintable(refused.err));
    QCOMPARE(readFile(saved), QByteArray("saved in the editor"));

    const Run forced = korvexPack({u"import"_s, m_small, u"ru"_s, file(u"ru.csv"_s), u"--force"_s});
    QCOMPARE(forced.exitCode, 0);
    QCOMPARE(forced.out, QDir::toNativeSeparators(saved) + u": 1 text changed\n"_s);
    // The forced import starts from the pack's ru.gz and not from the file it replaces: "a %s" in
    // item 1 can only come from the pack.
    QCOMPARE(fixtures::zlibInflate(readFile(saved)),
             fixtures::languagePlain(fixtures::le16(u"a %s"_s) + fixtures::le16(u"Ja"_s)));
}

void TestKorvexPack::importRefusesAndWritesNothing()
{
    // Three of the four rows are wrong, each in another way: a text of 7 units for a slot of 4, an
    // item the pack does not have, and item 2 for the second time. The first row for item 2 is in
    // order.
    writeFile(file(u"ru.csv"_s), "item,text\n1,Schluss\n2,OK\n7,x\n2,Ja\n");
    const Run run = korvexPack({u"import"_s, m_small, u"ru"_s, file(u"ru.csv"_s)});
    QCOMPARE(run.exitCode, 1);
    const QString name = QDir::toNativeSeparators(file(u"ru.csv"_s));
    QCOMPARE(run.err, name + u":2: item 1: text of 7 UTF-16 code units is over its slot of 4\n"_s + name
                          + u":4: item 7: no such item in the pack, which has items 1 to 3\n"_s + name
                          + u":5: item 2: the item comes again; it came first at line 3\n"_s
                          + u"korvex-pack import: 3 rows refused; nothing is written\n"_s);
    QCOMPARE(run.out, QString());
    QVERIFY(!QFileInfo::exists(m_small + u"/SAVED_LANGUAGES/ru.gz"_s));
}

void TestKorvexPack::importCutsWithCut()
{
    // The translation of item 1 has 8 units and is cut to "%d S". The empty msgstr of item 2 means
    // "not translated" and leaves "OK" as it is, so one text changes.
    writeFile(file(u"ru.po"_s), "msgctxt \"1\"\nmsgid \"%d a\"\nmsgstr \"%d Stück\"\n\n"
                                "msgctxt \"2\"\nmsgid \"OK\"\nmsgstr \"\"\n");
    const QString target = file(u"out/ru.gz"_s);
    // The test makes the folder itself, as an output in a folder that does not exist is an error.
    QDir().mkpath(file(u"out"_s));
    const Run run = korvexPack({u"import"_s, m_small, u"ru"_s, file(u"ru.po"_s), u"--cut"_s, u"--output"_s, target});
    QCOMPARE(run.exitCode, 0);
    const QString name = QDir::toNativeSeparators(file(u"ru.po"_s));
    // The check sees the text after the cut, as the finding on a full slot shows. The cut is told
    // but is no reason to fail, and the placeholder that survived it raises no error.
    QCOMPARE(run.err, name + u":1: item 1: cut from 8 to 4 UTF-16 code units to fit its slot of 4\n"_s + name
                          + u":1: item 1: info: fills its slot of 4 to the last unit\n"_s
                            u"korvex-pack import: the check finds 0 errors, 0 warnings, 1 info in the rows the file "_s
                            u"changes\n"_s);
    QCOMPARE(run.out, QDir::toNativeSeparators(target) + u": 1 text changed\n"_s);
    QCOMPARE(fixtures::zlibInflate(readFile(target)),
             fixtures::languagePlain(fixtures::le16(u"%d S"_s) + fixtures::le16(u"OK"_s)));
}

// The findings that import tells for the rows it changes, and what --strict makes of them: an
// error then stops the import with status 1, while warnings and infos never do.
void TestKorvexPack::importTellsWhatCheckFinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written"); // the texts of items 1 and 2; none when nothing is written
    // The text is compared with the msgid of this file and not with a language of the pack. The
    // pack's en has "%d a", which would agree with "%d b"; the msgid "%s a" does not.
    const QByteArray otherPlaceholder = "msgctxt \"1\"\nmsgid \"%s a\"\nmsgstr \"%d b\"\n";
    const QString placeholderFound =
        u"FILE:1: item 1: error: placeholders \"%d\" differ from the reference's \"%s\"\n"_s
        u"FILE:1: item 1: info: fills its slot of 4 to the last unit\n"_s
        u"korvex-pack import: the check finds 1 error, 0 warnings, 1 info in the rows the "_s
        u"file changes"_s;
    // Without --strict an error is only told: the file is written and the status is 0.
    QTest::newRow("PO text whose placeholders differ from its source")
        << u"ru.po"_s << otherPlaceholder << QStringList()
        << placeholderFound + u"; written all the same (--strict refuses such a file)\n"_s << 0
        << QStringList{u"%d b"_s, u"OK"_s};
    QTest::newRow("--strict refuses an error")
        << u"ru.po"_s << otherPlaceholder << QStringList{u"--strict"_s}
        << placeholderFound + u"; nothing is written (--strict)\n"_s << 1 << QStringList();
    // "J" and the line break are 2 units and so fill the slot of 2. The unit begins on the second
    // line of the file, which the findings name. The file states no language and no original, so
    // there is nothing to refuse it for.
    QTest::newRow("XLIFF line break its source does not have, a warning that --strict lets through")
        << u"ru.xlf"_s
        << QByteArray("<xliff version=\"1.2\"><file><body>\n<trans-unit resname=\"2\">"
                      "<source>OK</source><target>J\n</target></trans-unit></body></file></xliff>")
        << QStringList{u"--strict"_s}
        << u"FILE:2: item 2: warning: 1 line break where the reference has 0\n"_s
           u"FILE:2: item 2: warning: trailing spaces or line breaks differ from the reference\n"_s
           u"FILE:2: item 2: info: fills its slot of 2 to the last unit\n"_s
           u"korvex-pack import: the check finds 0 errors, 2 warnings, 1 info in the rows the file changes\n"_s
        << 0 << QStringList{u"a %s"_s, u"J\n"_s};
    // The reference column takes the part that msgid and <source> have in the other formats.
    QTest::newRow("CSV against its reference column")
        << u"ru.csv"_s << QByteArray("item,reference,text\n1,%s a,%d b\n") << QStringList{u"--strict"_s}
        << u"FILE:2: item 1: error: placeholders \"%d\" differ from the reference's \"%s\"\n"_s
           u"FILE:2: item 1: info: fills its slot of 4 to the last unit\n"_s
           u"korvex-pack import: the check finds 1 error, 0 warnings, 1 info in the rows the file changes; "_s
           u"nothing is written (--strict)\n"_s
        << 1 << QStringList();
    // The same text as in the row above, but with nothing to compare it with. Only what can be
    // told from the text and its slot is left, and --strict lets it pass.
    QTest::newRow("CSV without a source is not compared with one")
        << u"ru.csv"_s << QByteArray("item,text\n1,%d b\n") << QStringList{u"--strict"_s}
        << u"FILE:2: item 1: info: fills its slot of 4 to the last unit\n"_s
           u"korvex-pack import: the check finds 0 errors, 0 warnings, 1 info in the rows the file changes\n"_s
        << 0 << QStringList{u"%d b"_s, u"OK"_s};
    // Both texts are those ru has already. Item 1 would be an error against its msgid and --strict
    // would refuse it, but a row that does not change is not the import's doing, so nothing is
    // printed.
    QTest::newRow("rows the file leaves as they are are not checked")
        << u"ru.po"_s
        << QByteArray("msgctxt \"1\"\nmsgid \"%d a\"\nmsgstr \"a %s\"\n\nmsgctxt \"2\"\nmsgid \"x\"\nmsgstr \"OK\"\n")
        << QStringList{u"--strict"_s} << QString() << 0 << QStringList{u"a %s"_s, u"OK"_s};
    // A fuzzy entry is left out before the check, so its wrong placeholder counts for nothing. The
    // file is still written, with both texts of the pack.
    QTest::newRow("fuzzy rows are not checked")
        << u"ru.po"_s << QByteArray("#, fuzzy\n" + otherPlaceholder) << QStringList{u"--strict"_s}
        << u"FILE:1: item 1: marked fuzzy, left as it was\n"_s << 0 << QStringList{u"a %s"_s, u"OK"_s};
}

void TestKorvexPack::importTellsWhatCheckFinds()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    QFETCH(QString, err);
    QFETCH(int, exitCode);
    QFETCH(QStringList, written);
    writeFile(file(name), content);
    const QString target = file(u"out.gz"_s);
    const Run run = korvexPack(QStringList{u"import"_s, m_small, u"ru"_s, file(name), u"--output"_s, target} + options);
    QCOMPARE(run.err, err.replace(u"FILE"_s, QDir::toNativeSeparators(file(name))));
    QCOMPARE(run.exitCode, exitCode);
    // In these rows the check stopped the import, so besides the missing file there must be no
    // report of changed texts either.
    if (written.isEmpty()) {
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(run.out, QString());
        return;
    }
    QCOMPARE(fixtures::zlibInflate(readFile(target)),
             fixtures::languagePlain(fixtures::le16(written[0]) + fixtures::le16(written[1])));
}

void TestKorvexPack::importOfADamagedFileNamesTheLine()
{
    // The <target> on the third line is closed by the wrong tag. The message must point there and
    // not to the start of the unit or of the file.
    writeFile(file(u"ru.xlf"_s),
              "<xliff version=\"1.2\"><file><body>\n<trans-unit resname=\"1\">\n<target>a</trans-unit>");
    const Run run = korvexPack({u"import"_s, m_small, u"ru"_s, file(u"ru.xlf"_s)});
    QCOMPARE(run.exitCode, 1);
    // What follows the place is the reader's own wording and is left open; only the place and the
    // closing message are fixed.
    QVERIFY2(run.err.startsWith(QDir::toNativeSeparators(file(u"ru.xlf"_s)) + u":3: "_s), qPrintable(run.err));
    QVERIFY(run.err.endsWith(u"korvex-pack import: the file is damaged; nothing is written\n"_s));
    // Not even the directory may be left behind, so it is made only once there is something to
    // save.
    QVERIFY(!QFileInfo::exists(m_small + u"/SAVED_LANGUAGES"_s));
}

void TestKorvexPack::importOfAFileNestedDeep()
{
    // 2.4 MB, which a pack of a thousand strings may take: a reader that called itself
    // for every <body> ran out of stack long before the end.
    const QString pack = file(u"thousand"_s);
    QDir().mkpath(pack);
    // A pack of this size is needed for the file to be read at all: how large an exchange file may
    // be depends on the pack, and the small one might refuse it for its size.
    writeFile(pack + u"/HeaderInfo.bin"_s, fixtures::indexForSlots(std::vector<qint32>(1000, 4)));
    writeFile(pack + u"/ru.gz"_s, languageFile(std::vector<std::pair<qint32, QString>>(1000, {4, u"a"_s})));
    // None of the elements is ever closed, so the reader has to hold 400,000 open ones when the
    // file ends. A stack overflow would be no normal exit, and korvexPack() would end the test
    // program on it.
    writeFile(file(u"ru.xlf"_s), "<xliff><file>" + QByteArray("<body>").repeated(400'000));
    const Run run = korvexPack({u"import"_s, pack, u"ru"_s, file(u"ru.xlf"_s)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QDir::toNativeSeparators(file(u"ru.xlf"_s))
                          + u":1: the file ends before the <body> opened here is closed; is it cut short?\n"_s
                            u"korvex-pack import: the file is damaged; nothing is written\n"_s);
}

void TestKorvexPack::importMessagesShowNoControlCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QString po = u"msgctxt \"2\"\nmsgid \"OK\"\nmsgstr \"Ja\"\n"_s;
    // The bytes of the UTF-16 string as it lies in memory, two for each unit, with no mark to tell
    // the encoding. Read as UTF-8, every second byte would be a zero.
    QTest::newRow("PO in UTF-16 without a byte order mark")
        << u"ru.po"_s << QByteArray(reinterpret_cast<const char *>(po.utf16()), po.size() * 2)
        << u"FILE:1: the file looks like UTF-16; save it as UTF-8\n"_s
           u"korvex-pack import: the file is damaged; nothing is written\n"_s;
    // The escape character has to come out as the four characters \x1B, or the terminal would obey
    // the sequence and clear its screen. The "%1" in the name would be filled in by mistake if the
    // message were put together by one arg() after another.
    QTest::newRow("CSV item with an escape sequence, in a file named with a percent sign")
        << u"ru%1.csv"_s << QByteArray("item,text\n\x1B[2J,x\n")
        << u"FILE:2: item \\x1B[2J: no such item in the pack, which has items 1 to 3\n"_s
           u"korvex-pack import: 1 row refused; nothing is written\n"_s;
    // Written as a character reference, U+009B gets into the language name after the XML is
    // parsed, so looking at the raw bytes of the file would not find it. It is a control character
    // as well, although it lies above the ASCII range.
    QTest::newRow("XLIFF made for a language with a control character")
        << u"ru.xlf"_s << QByteArray("<xliff version=\"1.2\"><file target-language=\"r&#x9B;u\"><body/></file></xliff>")
        << u"FILE: the file was made for the language \"r\\x9Bu\", not \"ru\"; "_s
           u"nothing is written (--force imports it all the same)\n"_s;
}

void TestKorvexPack::importMessagesShowNoControlCharacters()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    writeFile(file(name), content);
    const Run run = korvexPack({u"import"_s, m_small, u"ru"_s, file(name)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message.replace(u"FILE"_s, QDir::toNativeSeparators(file(name))));
}

void TestKorvexPack::replace_data()
{
    QTest::addColumn<QStringList>("arguments"); // FIND, REPLACEMENT and options
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written"); // the texts of the file written; none when nothing is
    // The language: "Handy" in a slot of 8, "HANDY aus" of 9, "Handys" of 6, "Kein" of 4.
    QTest::newRow("every match replaced, case ignored")
        << QStringList{u"handy"_s, u"Natel"_s} << QString()
        << u"korvex-pack replace: 3 matches replaced in 3 texts; written to TARGET\n"_s << 0
        << QStringList{u"Natel"_s, u"Natel aus"_s, u"Natels"_s, u"Kein"_s};
    QTest::newRow("match case") << QStringList{u"Handy"_s, u"Natel"_s, u"--match-case"_s} << QString()
                                << u"korvex-pack replace: 2 matches replaced in 2 texts; written to TARGET\n"_s << 0
                                << QStringList{u"Natel"_s, u"HANDY aus"_s, u"Natels"_s, u"Kein"_s};
    // "Handys" stays because the "s" continues the word, while the space in "HANDY aus" ends it.
    QTest::newRow("whole words") << QStringList{u"handy"_s, u"Natel"_s, u"--whole-words"_s} << QString()
                                 << u"korvex-pack replace: 2 matches replaced in 2 texts; written to TARGET\n"_s << 0
                                 << QStringList{u"Natel"_s, u"Natel aus"_s, u"Handys"_s, u"Kein"_s};
    QTest::newRow("regular expression with captures")
        << QStringList{u"^(\\w+) (\\w+)$"_s, u"\\2 \\1"_s, u"--regex"_s} << QString()
        << u"korvex-pack replace: 1 match replaced in 1 text; written to TARGET\n"_s << 0
        << QStringList{u"Handy"_s, u"aus HANDY"_s, u"Handys"_s, u"Kein"_s};
    // "Telefon" has 7 units and fits into 8, but "Telefon aus" needs 11 of 9 and "Telefons" 8 of
    // 6. What fits is written and the status is 1 all the same, so that a script notices the texts
    // left behind.
    QTest::newRow("texts that would not fit are left, the others written")
        << QStringList{u"handy"_s, u"Telefon"_s}
        << u"de:2: would not fit: 11 units, slot 9\nde:3: would not fit: 8 units, slot 6\n"_s
        << u"korvex-pack replace: 1 match replaced in 1 text; 2 texts would not fit their slot and were left as "_s
           u"they were; written to TARGET\n"_s
        << 1 << QStringList{u"Telefon"_s, u"HANDY aus"_s, u"Handys"_s, u"Kein"_s};
    // Only "Kein" has an "i". One character replaces one character, but the text grows from 4 to 5
    // units and no longer fits. The file is written even though no text changed.
    QTest::newRow("character outside the BMP counts two units")
        << QStringList{u"i"_s, u"\U0001F600"_s} << u"de:4: would not fit: 5 units, slot 4\n"_s
        << u"korvex-pack replace: 0 matches replaced in 0 texts; 1 text would not fit its slot and was left as it was; "_s
           u"written to TARGET\n"_s
        << 1 << QStringList{u"Handy"_s, u"HANDY aus"_s, u"Handys"_s, u"Kein"_s};
    // The status is the one that the real run would give, 1 because two texts do not fit. The
    // changes go to standard output in the order of the items, mixed with the texts that do not
    // fit.
    QTest::newRow("dry run prints what would change and writes nothing")
        << QStringList{u"handy"_s, u"Telefon"_s, u"--dry-run"_s}
        << u"de:1: \"Handy\" -> \"Telefon\"\nde:2: would not fit: 11 units, slot 9\n"_s
           u"de:3: would not fit: 8 units, slot 6\n"_s
        << u"korvex-pack replace: 1 match would be replaced in 1 text; 2 texts would not fit their slot and would "_s
           u"be left; nothing is written (--dry-run)\n"_s
        << 1 << QStringList();
    // In a regular expression's replacement \n is a line break. Printed as it is, it would tear
    // the line in two, so it is shown as \x0A.
    QTest::newRow("dry run shows a line break as an escape")
        << QStringList{u" "_s, u"\\n"_s, u"--regex"_s, u"--dry-run"_s}
        << u"de:2: \"HANDY aus\" -> \"HANDY\\x0Aaus\"\n"_s
        << u"korvex-pack replace: 1 match would be replaced in 1 text; nothing is written (--dry-run)\n"_s << 0
        << QStringList();
    // A search without a match is no failure. The target is written as a full copy, so later steps
    // that expect the file find it.
    QTest::newRow("nothing found, the language written as it is")
        << QStringList{u"Telefon"_s, u"Handy"_s} << QString()
        << u"korvex-pack replace: 0 matches replaced in 0 texts; written to TARGET\n"_s << 0
        << QStringList{u"Handy"_s, u"HANDY aus"_s, u"Handys"_s, u"Kein"_s};
}

void TestKorvexPack::replace()
{
    QFETCH(QStringList, arguments);
    const QString pack = file(u"de-pack"_s);
    QDir().mkpath(pack);
    writeFile(pack + u"/HeaderInfo.bin"_s, fixtures::indexForSlots(ReplaceSlots));
    writeFile(pack + u"/de.gz"_s, languageFile(inReplaceSlots({u"Handy"_s, u"HANDY aus"_s, u"Handys"_s, u"Kein"_s})));
    const QString target = file(u"de-new.gz"_s);
    // The row's own options stand between the language and --output, so each row can add flags
    // without knowing the target.
    const Run run =
        korvexPack(QStringList{u"replace"_s, pack, u"de"_s} + arguments + QStringList{u"--output"_s, target});
    compareWrittenLanguage(run, target, [](const QStringList &texts) { return languagePlain(inReplaceSlots(texts)); });
}

void TestKorvexPack::replaceKeepsWhatTheEditorSaved()
{
    QDir().mkpath(m_small + u"/SAVED_LANGUAGES"_s);
    const QString saved = m_small + u"/SAVED_LANGUAGES/ru.gz"_s;
    writeFile(saved, "saved in the editor");
    // The language has a match and the call is complete, so the file that is there already can be
    // the only reason for the refusal, as with import.
    const Run refused = korvexPack({u"replace"_s, m_small, u"ru"_s, u"OK"_s, u"Ja"_s});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.startsWith(u"korvex-pack replace: \""_s + QDir::toNativeSeparators(saved)
                                    + u"\" is there already and may hold what the editor saved; give --output, "_s
                                      u"or --force to replace it\n"_s),
             qPrintable(refused.err));
    QCOMPARE(readFile(saved), QByteArray("saved in the editor"));

    const Run forced = korvexPack({u"replace"_s, m_small, u"ru"_s, u"OK"_s, u"Ja"_s, u"--force"_s});
    QCOMPARE(forced.exitCode, 0);
    QCOMPARE(forced.out, QString());
    // The report of a replacement goes to standard error, whereas import gives its "text changed"
    // on standard output, which has to stay empty here.
    QCOMPARE(forced.err, u"korvex-pack replace: 1 match replaced in 1 text; written to "_s
                             + QDir::toNativeSeparators(saved) + u'\n');
    QCOMPARE(fixtures::zlibInflate(readFile(saved)),
             fixtures::languagePlain(fixtures::le16(u"a %s"_s) + fixtures::le16(u"Ja"_s)));
}

namespace {

// The older pack that the fill tests carry translations from: "Save" twice, with two
// translations, and "Exit" in a slot that the newer pack shrinks.
void writeOlderPack(const QString &pack, const QString &languageName, const QString &referenceName)
{
    // Entry k of the three lists belongs to item k + 1. Items 1 and 6 are the two "Save"; "Exit"
    // has a slot of 10 here, in which its 5 units fit easily.
    const std::vector<qint32> slotLengths = {10, 10, 10, 12, 4, 10};
    const QStringList english = {u"Save"_s, u"Back"_s, u"Exit"_s, u"Delete all"_s, u"OK"_s, u"Save"_s};
    const QStringList russian = {u"Сохранить"_s, u"Назад"_s, u"Выход"_s, u"Удалить всё"_s, u"ОК"_s, u"Запомнить"_s};
    std::vector<std::pair<qint32, QString>> en;
    std::vector<std::pair<qint32, QString>> ru;
    // The three lists must have the same length, because the loop runs over the slots and takes
    // the texts by the same index.
    for (size_t k = 0; k < slotLengths.size(); ++k) {
        en.push_back({slotLengths[k], english[qsizetype(k)]});
        ru.push_back({slotLengths[k], russian[qsizetype(k)]});
    }
    // The file names come from the caller, so the same pack can be made once under the usual names
    // and once under others.
    QDir().mkpath(pack);
    writeFile(pack + u"/HeaderInfo.bin"_s, fixtures::indexForSlots(slotLengths));
    writeFile(pack + u'/' + referenceName, languageFile(en));
    writeFile(pack + u'/' + languageName, languageFile(ru));
}

// The newer pack: "Wi-Fi" is new, the others moved; "Back" has a translation of its own,
// "Exit" no room for "Выход", "Delete all!" only a fuzzy match, "OK" the memory's text
// already and "Menu" a translation in the language itself.
const std::vector<qint32> NewerSlots = {6, 10, 10, 4, 12, 10, 4, 10};
// The lists belong together by position, with NewerSlots for the room. "Delete all!" differs from
// the older "Delete all" in its last character only, which makes it a near match, and "Menu"
// stands there twice, as items 6 and 8.
const QStringList NewerEnglish = {u"Wi-Fi"_s,       u"Back"_s, u"Save"_s, u"Exit"_s,
                                  u"Delete all!"_s, u"Menu"_s, u"OK"_s,   u"Menu"_s};
// An item counts as untranslated when it is empty, as items 3 and 8, or the same as the English,
// as items 1, 4 and 5. The "ОК" of item 7 is in Cyrillic letters, so it differs from the English
// one and is a translation.
const QStringList NewerRussian = {u"Wi-Fi"_s, u"Взад"_s, u""_s, u"Exit"_s, u"Delete all!"_s, u"Меню"_s, u"ОК"_s, u""_s};

// Works like inReplaceSlots(), for the eight slots of the newer pack.
std::vector<std::pair<qint32, QString>> inNewerSlots(const QStringList &texts)
{
    std::vector<std::pair<qint32, QString>> filled;
    for (qsizetype k = 0; k < texts.size(); ++k)
        filled.push_back({NewerSlots[size_t(k)], texts[k]});
    return filled;
}

void writeNewerPack(const QString &pack)
{
    QDir().mkpath(pack);
    writeFile(pack + u"/HeaderInfo.bin"_s, fixtures::indexForSlots(NewerSlots));
    writeFile(pack + u"/en.gz"_s, languageFile(inNewerSlots(NewerEnglish)));
    writeFile(pack + u"/ru.gz"_s, languageFile(inNewerSlots(NewerRussian)));
}

// A TMX as Poedit or OmegaT would give it: a region in xml:lang, "Save" twice the same
// way, a unit without a tuid.
const char MemoryTmx[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="test" creationtoolversion="1" datatype="plaintext" segtype="sentence" adminlang="en"
          srclang="en" o-tmf="test"/>
  <body>
    <tu tuid="4"><tuv xml:lang="en"><seg>Save</seg></tuv><tuv xml:lang="ru-RU"><seg>Беречь</seg></tuv></tu>
    <tu tuid="7"><tuv xml:lang="en"><seg>Save</seg></tuv><tuv xml:lang="ru-RU"><seg>Беречь</seg></tuv></tu>
    <tu><tuv xml:lang="en"><seg>Back</seg></tuv><tuv xml:lang="ru-RU"><seg>Назад</seg></tuv></tu>
  </body>
</tmx>
)";

} // namespace

void TestKorvexPack::fill_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written"); // empty: nothing is written
    // "Save" has "Сохранить" in item 1 and "Запомнить" in item 6 of the older pack. The choice
    // between them is told on standard output and does not stop the row from being filled.
    const QString tie = u"ru:3: 2 different translations of the same source in the memory, took the one of item 1\n"_s;
    const QString tooLong = u"ru:4: would not fit: 5 units, slot 4\n"_s;
    // The counts cover all 8 items: 2, 3 and 8 are filled, 7 is equal already, 5 is only near, 4
    // has no room, and 1 and 6 match nothing. Item 8 takes "Меню" from item 6 of the same
    // language. The status is 1 because of item 4.
    QTest::newRow("every exact match, by its source wherever the row moved")
        << QStringList{u"--memory"_s, u"OLD"_s} << tie + tooLong
        << u"korvex-pack fill: 3 rows filled, 1 already equal, 1 fuzzy match (not filled), 1 would not fit, "_s
           u"2 no match; written to TARGET\n"_s
        << 1 << QStringList{u"Wi-Fi"_s,       u"Назад"_s, u"Сохранить"_s, u"Exit"_s,
                            u"Delete all!"_s, u"Меню"_s,  u"ОК"_s,        u"Меню"_s};
    // Only the untranslated items 1, 3, 4, 5 and 8 are looked at, so the counts add up to 5. Item
    // 2 keeps "Взад", although the memory has another translation, and item 7 is not even counted
    // as equal.
    QTest::newRow("untranslated only leaves a translation of the language's own")
        << QStringList{u"--memory"_s, u"OLD"_s, u"--untranslated-only"_s} << tie + tooLong
        << u"korvex-pack fill: 2 rows filled, 0 already equal, 1 fuzzy match (not filled), 1 would not fit, "_s
           u"1 no match; written to TARGET\n"_s
        << 1 << QStringList{u"Wi-Fi"_s,       u"Взад"_s, u"Сохранить"_s, u"Exit"_s,
                            u"Delete all!"_s, u"Меню"_s, u"ОК"_s,        u"Меню"_s};
    // The counts are those of the first row in the conditional form. Item 8 is listed last, since
    // the output follows the items, so the notes on items 3 and 4 come before it.
    QTest::newRow("dry run prints what would change and writes nothing")
        << QStringList{u"--memory"_s, u"OLD"_s, u"--dry-run"_s}
        << u"ru:2: \"Взад\" -> \"Назад\"\nru:3: \"\" -> \"Сохранить\"\n"_s + tie + tooLong
               + u"ru:8: \"\" -> \"Меню\"\n"_s
        << u"korvex-pack fill: 3 rows would be filled, 1 already equal, 1 fuzzy match (not filled), 1 would not fit, "_s
           u"2 no match; nothing is written (--dry-run)\n"_s
        << 1 << QStringList();
    // ru finds the texts marked ru-RU. Both units for "Save" have the same translation, so there
    // is no choice to tell, and with every match fitting the status is 0. "OK", "Exit" and "Delete
    // all" are not in this memory, which leaves items 1, 4, 5, 6 and 7 without a match.
    QTest::newRow("a TMX whose language has a region")
        << QStringList{u"--memory"_s, u"DIR/memory.tmx"_s} << QString()
        << u"korvex-pack fill: 3 rows filled, 0 already equal, 0 fuzzy matches (not filled), 0 would not fit, "_s
           u"5 no match; written to TARGET\n"_s
        << 0
        << QStringList{u"Wi-Fi"_s, u"Назад"_s, u"Беречь"_s, u"Exit"_s, u"Delete all!"_s, u"Меню"_s, u"ОК"_s, u"Меню"_s};
    // The two sources together have three translations of "Save": "Беречь" twice, the others once
    // each. "Беречь" is taken. Its item is the tuid of the unit, 4, and as an item number alone
    // would not tell which source is meant, the file is named too.
    QTest::newRow("the pair taken from a later source names its file")
        << QStringList{u"--memory"_s, u"OLD"_s, u"--memory"_s, u"DIR/memory.tmx"_s}
        << u"ru:3: 3 different translations of the same source in the memory, took the one of item 4 of "_s
           u"memory.tmx\n"_s
               + tooLong
        << u"korvex-pack fill: 3 rows filled, 1 already equal, 1 fuzzy match (not filled), 1 would not fit, "_s
           u"2 no match; written to TARGET\n"_s
        << 1
        << QStringList{u"Wi-Fi"_s, u"Назад"_s, u"Беречь"_s, u"Exit"_s, u"Delete all!"_s, u"Меню"_s, u"ОК"_s, u"Меню"_s};
    // The files are russian.gz and ENGLISH.gz. Both options find them without regard to case, and
    // with or without .gz. The result is that of the first row, since only the names differ.
    QTest::newRow("a memory pack whose files have other names")
        << QStringList{u"--memory"_s, u"DIR/renamed"_s,        u"--memory-language"_s,
                       u"Russian"_s,  u"--memory-reference"_s, u"english.gz"_s}
        << tie + tooLong
        << u"korvex-pack fill: 3 rows filled, 1 already equal, 1 fuzzy match (not filled), 1 would not fit, "_s
           u"2 no match; written to TARGET\n"_s
        << 1 << QStringList{u"Wi-Fi"_s,       u"Назад"_s, u"Сохранить"_s, u"Exit"_s,
                            u"Delete all!"_s, u"Меню"_s,  u"ОК"_s,        u"Меню"_s};
}

void TestKorvexPack::fill()
{
    QFETCH(QStringList, options);
    const QString pack = file(u"new"_s);
    writeNewerPack(pack);
    writeOlderPack(file(u"old"_s), u"ru.gz"_s, u"en.gz"_s);
    // This copy is used by a single row but made for all, which keeps the rows free of any set-up
    // of their own.
    writeOlderPack(file(u"renamed"_s), u"russian.gz"_s, u"ENGLISH.gz"_s);
    writeFile(file(u"memory.tmx"_s), MemoryTmx);
    options.replaceInStrings(u"OLD"_s, file(u"old"_s));
    options.replaceInStrings(u"DIR"_s, m_dir->path());
    const QString target = file(u"ru-filled.gz"_s);
    // The target is always given, so SAVED_LANGUAGES plays no part here and no row can be stopped
    // by a file already in it.
    const Run run = korvexPack(QStringList{u"fill"_s, pack, u"ru"_s, u"--reference"_s, u"en"_s} + options
                               + QStringList{u"--output"_s, target});
    compareWrittenLanguage(run, target, [](const QStringList &texts) { return languagePlain(inNewerSlots(texts)); });
}

void TestKorvexPack::exportWithAMemory_data()
{
    QTest::addColumn<QString>("exchange");
    QTest::newRow("XLIFF") << u"ru.xlf"_s;
    QTest::newRow("PO") << u"ru.po"_s;
    QTest::newRow("CSV") << u"ru.csv"_s;
}

// The exact matches go in as translations and import takes them; the fuzzy one goes in
// marked, or beside the text, and import leaves it, as every fuzzy row.
void TestKorvexPack::exportWithAMemory()
{
    QFETCH(QString, exchange);
    const QString pack = file(u"new"_s);
    writeNewerPack(pack);
    writeOlderPack(file(u"old"_s), u"ru.gz"_s, u"en.gz"_s);
    const Run exported = korvexPack({u"export"_s, pack, u"ru"_s, u"--reference"_s, u"en"_s, u"--memory"_s,
                                     file(u"old"_s), u"--output"_s, file(exchange)});
    // The misfit is the only thing told, and export ends with 0, where fill ends with 1 for the
    // same row. The choice between the two translations of "Save" is not mentioned.
    QCOMPARE(exported.err, u"ru:4: would not fit: 5 units, slot 4\n"_s);
    QCOMPARE(exported.exitCode, 0);
    // "Удалить всё" belongs to "Delete all", the near match for item 5. It has to be in the file
    // in every format, so that a translator can use it.
    QVERIFY(readFile(file(exchange)).contains(u"Удалить всё"_s.toUtf8()));

    const QString target = file(u"ru-imported.gz"_s);
    const Run imported = korvexPack({u"import"_s, pack, u"ru"_s, file(exchange), u"--output"_s, target});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(fixtures::zlibInflate(readFile(target)),
             languagePlain(inNewerSlots(
                 {u"Wi-Fi"_s, u"Взад"_s, u"Сохранить"_s, u"Exit"_s, u"Delete all!"_s, u"Меню"_s, u"ОК"_s, u"Меню"_s})));
}

// The guiless main sets up a QCoreApplication, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(TestKorvexPack)
#include "tst_korvexpack.moc"
