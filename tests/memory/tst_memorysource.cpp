// The sources of a memory: a pack of its own layout, its files found whatever their letter
// case, a TMX file with the rules that choose its two languages, and the paths and files
// that are refused with a message naming them.

#include "MemorySource.h"
#include "PackFixtures.h"
#include "RuntimeErrors.h"
#include "TestFiles.h"
#include "TranslationMemory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Slots = std::vector<std::pair<qint32, QString>>;

// A language file of the given slots, each text followed by zero units to its slot's end.
QByteArray languageFile(const Slots &texts)
{
    QByteArray slotBytes;
    // The length counts UTF-16 units and must be at least the text's size. {6, "OK"} gives 4 bytes
    // of text and 2 * (6 - 2) = 8 zero bytes, 12 in all; a null text gives a slot of zeros alone.
    for (const auto &[length, text] : texts)
        slotBytes += fixtures::le16(text) + QByteArray(2 * (length - text.size()), '\0');
    return fixtures::zlibCompress(fixtures::languagePlain(slotBytes));
}

// Lets a pack's index be built from the same table as its language files, so that the two agree on
// where each slot starts.
std::vector<qint32> lengthsOf(const Slots &texts)
{
    std::vector<qint32> lengths;
    for (const auto &slot : texts)
        lengths.push_back(slot.first);
    return lengths;
}

// Each pair as item:source=translation, one a line, with the file it came from first.
QString described(const TranslationMemory &memory)
{
    QStringList lines;
    for (qsizetype i = 0; i < memory.size(); ++i) {
        const MemoryEntry &entry = memory.entry(i);
        // The two texts go in through one arg() call, which replaces %3 and %4 in a single pass,
        // so a source that itself holds "%4" is left as it is.
        lines.append(
            u"%1 %2:%3=%4"_s.arg(entry.origin.file).arg(entry.origin.item).arg(entry.source, entry.translation));
    }
    return lines.join(u'\n');
}

// The memory of one source, or the message of the run-time error that reading it raises.
QString readSource(const QString &path, const MemorySourceNames &names)
{
    TranslationMemory memory;
    try {
        // Success and failure both end up as one string, so a row can expect either with a single
        // comparison. Exceptions other than RuntimeError are not caught here and would fail the
        // test.
        AddMemorySource(memory, path, names);
    } catch (const RuntimeError &error) {
        return u"error: "_s + error.message();
    }
    return described(memory);
}

QByteArray tmx(const QByteArray &srclang, const QByteArray &units)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n<header srclang=\"" + srclang
           + "\" creationtool=\"t\" creationtoolversion=\"1\" datatype=\"plaintext\" segtype=\"sentence\" "
             "adminlang=\"en\" o-tmf=\"t\"/>\n<body>\n"
           + units + "</body>\n</tmx>\n";
}

// A null id leaves the tuid attribute out altogether. The texts go in unescaped, which lets a row
// write character references such as &#13; or a deliberately broken entity.
QByteArray tu(const QByteArray &id, const std::vector<std::pair<QByteArray, QByteArray>> &variants)
{
    QByteArray unit = id.isNull() ? QByteArray("<tu>") : "<tu tuid=\"" + id + "\">";
    for (const auto &[language, text] : variants)
        unit += "<tuv xml:lang=\"" + language + "\"><seg>" + text + "</seg></tuv>";
    return unit + "</tu>\n";
}

} // namespace

// Tests write their files into m_folder and read them back through AddMemorySource, mostly by way
// of readSource. Qt Test pairs a slot with the one of the same name ending in _data and runs it
// once for each row.
class MemorySourceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so files left
    // by one row are not seen by the next.
    void init();
    void packWithItsOwnLayout();
    void packFilesFoundWhateverTheirLetterCase_data();
    void packFilesFoundWhateverTheirLetterCase();
    void packThatCannotBeRead_data();
    void packThatCannotBeRead();
    void tmxLanguagesChosen_data();
    void tmxLanguagesChosen();
    void tmxNeighboursAreTheUnitsAround();
    void pathsRefused_data();
    void pathsRefused();

private:
    QString path(const QString &name) const { return m_folder->filePath(name); }
    void writePack(const QString &directory, const std::vector<qint32> &lengths,
                   const std::vector<std::pair<QString, QByteArray>> &files,
                   const QString &indexName = u"HeaderInfo.bin"_s);

    // Giving it a new directory destroys the old QTemporaryDir, which removes its files from the
    // disk.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void MemorySourceTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void MemorySourceTest::writePack(const QString &directory, const std::vector<qint32> &lengths,
                                 const std::vector<std::pair<QString, QByteArray>> &files, const QString &indexName)
{
    QVERIFY(QDir().mkpath(path(directory)));
    // The index is written from the lengths alone and is not checked against the files, so a test
    // can pair it with a language file that is too short.
    testfiles::writeFile(path(directory + u'/' + indexName), fixtures::indexForSlots(lengths));
    for (const auto &[name, bytes] : files)
        testfiles::writeFile(path(directory + u'/' + name), bytes);
}

// The memory's pack is an older firmware's: its slots are not those of any pack being
// filled, and its rows are read by its own index. Rows that carry no translation (empty,
// or the same as the reference) give no pair.
void MemorySourceTest::packWithItsOwnLayout()
{
    // The slots differ in how full they are: "Back\nnow" leaves one of its 9 units free, while
    // "Назад\nуже" fills all 9 and has no zero after it. The emoji takes two units, a surrogate
    // pair, in a slot of 3.
    const Slots english = {{6, u"OK"_s}, {10, u"Delete"_s}, {4, u"Yes"_s}, {9, u"Back\nnow"_s}, {3, u"\U0001F600"_s}};
    const Slots russian = {{6, u"Да"_s}, {10, QString()}, {4, u"Yes"_s}, {9, u"Назад\nуже"_s}, {3, u"\U0001F601"_s}};
    writePack(u"old"_s, lengthsOf(english), {{u"en.gz"_s, languageFile(english)}, {u"ru.gz"_s, languageFile(russian)}});
    // Items are the rows' places in the pack, counted from 1. Row 2 has no translation and row 3
    // is "Yes" in both files, so they are left out, yet the later pairs keep the numbers 4 and 5.
    QCOMPARE(readSource(path(u"old"_s), {u"ru"_s, u"en"_s}),
             u"ru.gz 1:OK=Да\nru.gz 4:Back\nnow=Назад\nуже\nru.gz 5:\U0001F600=\U0001F601"_s);
    // The other way round the reference is the translation.
    QCOMPARE(readSource(path(u"old"_s), {u"en.gz"_s, u"ru.gz"_s}),
             u"en.gz 1:Да=OK\nen.gz 4:Назад\nуже=Back\nnow\nen.gz 5:\U0001F601=\U0001F600"_s);
}

void MemorySourceTest::packFilesFoundWhateverTheirLetterCase_data()
{
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("languageName");
    QTest::addColumn<QString>("referenceName");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");

    // The origin shows the file's name as it stands on the disk, "RU.GZ", and not as it was asked
    // for, "ru".
    QTest::newRow("names in capitals, asked in small letters")
        << u"HEADERINFO.BIN"_s << u"RU.GZ"_s << u"En.Gz"_s << u"ru"_s << u"en"_s << u"RU.GZ 2:Save=Сохранить"_s;
    // One name is asked with its extension and the other without, so both forms have to match
    // regardless of case.
    QTest::newRow("names of a firmware's own, asked with their extension in another case")
        << u"headerinfo.bin"_s << u"russian_old.gz"_s << u"english.gz"_s << u"Russian_Old.GZ"_s << u"ENGLISH"_s
        << u"russian_old.gz 2:Save=Сохранить"_s;
}

void MemorySourceTest::packFilesFoundWhateverTheirLetterCase()
{
    QFETCH(QString, indexName);
    QFETCH(QString, languageName);
    QFETCH(QString, referenceName);
    QFETCH(QString, language);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    // Only the middle row can give a pair: the first has a reference but no translation, and the
    // last is empty in both files. "Сохранить" fills its 9 units exactly.
    writePack(u"pack"_s, {4, 9, 2},
              {{languageName, languageFile({{4, QString()}, {9, u"Сохранить"_s}, {2, QString()}})},
               {referenceName, languageFile({{4, u"Open"_s}, {9, u"Save"_s}, {2, QString()}})}},
              indexName);
    QCOMPARE(readSource(path(u"pack"_s), {language, reference}), expected);
}

void MemorySourceTest::packThatCannotBeRead_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reference");
    // DIR stands for the temporary directory, whose path is not known here because init() runs
    // later, before each row.
    QTest::addColumn<QString>("message");

    // The languages are listed by file name without the extension, in alphabetical order. The two
    // unreadable files are listed too, so the list says nothing about their contents.
    QTest::newRow("a language the pack does not have")
        << u"fr"_s << u"en"_s << u"DIR/pack: the pack has no language \"fr\"; it has bad, cut, en, ru"_s;
    QTest::newRow("a reference the pack does not have")
        << u"ru"_s << u"de"_s << u"DIR/pack: the pack has no language \"de\"; it has bad, cut, en, ru"_s;
    // "ru" and "RU.gz" are spelled differently but lead to one file, so the comparison has to be
    // made on the files found and not on the names asked for.
    QTest::newRow("the language as its own reference")
        << u"ru"_s << u"RU.gz"_s << u"DIR/pack: \"ru.gz\" would be both the language and the reference of the memory"_s;
    QTest::newRow("a damaged language, read on this thread")
        << u"bad"_s << u"en"_s << u"DIR/pack/bad.gz: its compressed data is damaged"_s;
    // Whichever thread meets the damage, the error has to reach the caller of AddMemorySource as a
    // RuntimeError, since readSource catches nothing else.
    QTest::newRow("a damaged reference, read on the thread beside")
        << u"ru"_s << u"bad"_s << u"DIR/pack/bad.gz: its compressed data is damaged"_s;
    QTest::newRow("a reference cut short")
        << u"ru"_s << u"cut"_s << u"DIR/pack/cut.gz: it ends before the last slot of the pack's index"_s;
}

void MemorySourceTest::packThatCannotBeRead()
{
    QFETCH(QString, language);
    QFETCH(QString, reference);
    QFETCH(QString, message);
    // The same pack serves every row, and en and ru are sound, so an error comes only from the
    // names asked for. The data of cut.gz decompresses well but holds one unit where the index
    // calls for 4 + 4 + 4 = 12.
    writePack(u"pack"_s, {4, 4, 4},
              {{u"en.gz"_s, languageFile({{4, u"a"_s}, {4, u"b"_s}, {4, u"c"_s}})},
               {u"ru.gz"_s, languageFile({{4, u"x"_s}, {4, u"y"_s}, {4, u"z"_s}})},
               {u"bad.gz"_s, "PDKMLFS v1.0 is no zlib stream"},
               {u"cut.gz"_s, fixtures::zlibCompress(fixtures::languageHeader() + fixtures::le16(u"a"_s))}});
    message.replace(u"DIR"_s, m_folder->path());
    QCOMPARE(readSource(path(u"pack"_s), {language, reference}), u"error: "_s + message);
}

void MemorySourceTest::tmxLanguagesChosen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");

    const QByteArray save = tu("7", {{"en", "Save"}, {"ru", "Сохранить"}});
    // A tuid becomes the item number only if it is a number that fits: "7" gives 7, while "x12", a
    // missing tuid and 99999999999, which is beyond 32 bits, give 0. The pairs are kept all the
    // same.
    QTest::newRow("the languages as the pack names them, tuids as item numbers")
        << tmx("en", save + tu("x12", {{"en", "Open"}, {"ru", "Открыть"}}) + tu({}, {{"en", "Back"}, {"ru", "Назад"}})
                         + tu("99999999999", {{"en", "Exit"}, {"ru", "Выход"}}))
        << u"ru"_s << u"en"_s
        << u"old.tmx 7:Save=Сохранить\nold.tmx 0:Open=Открыть\nold.tmx 0:Back=Назад\nold.tmx 0:Exit=Выход"_s;
    QTest::newRow("a language file's name with its extension")
        << tmx("en", save) << u"ru.gz"_s << u"en"_s << u"old.tmx 7:Save=Сохранить"_s;
    QTest::newRow("letter case of the tags ignored, in the header too")
        << tmx("EN-us", tu("1", {{"en-US", "Save"}, {"RU", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"old.tmx 1:Save=Сохранить"_s;
    QTest::newRow("a tag with its region for a language without one")
        << tmx("en", tu("1", {{"en", "Save"}, {"ru-RU", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"old.tmx 1:Save=Сохранить"_s;
    // ru-UA stands before ru in the unit, so taking the first tag that fits would give the wrong
    // text.
    QTest::newRow("the tag itself before one with a region, among other languages")
        << tmx("en", tu("1", {{"en", "Save"}, {"ru-UA", "Зберегти"}, {"de", "Sichern"}, {"ru", "Сохранить"}}))
        << u"ru"_s << u"en"_s << u"old.tmx 1:Save=Сохранить"_s;
    // The fallback needs a single candidate. With two, as in the row of en, de and fr below, the
    // choice would be a guess and the file is refused.
    QTest::newRow("no tag of the language, but exactly one besides the source")
        << tmx("en", tu("1", {{"en", "Save"}, {"x-phone-07", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"old.tmx 1:Save=Сохранить"_s;
    // Unit 1 lacks the source, unit 2 the translation, and unit 3 has no variants at all; none of
    // them is an error as long as the file holds both languages somewhere.
    QTest::newRow("units without the source or the translation left out")
        << tmx("en", tu("1", {{"ru", "Сохранить"}}) + tu("2", {{"en", "Open"}}) + tu("3", {})
                         + tu("4", {{"en", "Back"}, {"ru", "Назад"}}))
        << u"ru"_s << u"en"_s << u"old.tmx 4:Back=Назад"_s;
    // With no source language in the header, the reference "en" is looked up among the tags and
    // finds en-GB, though de-DE comes first.
    QTest::newRow("srclang *all*: the reference names the source")
        << tmx("*all*", tu("1", {{"de-DE", "Sichern"}, {"en-GB", "Save"}, {"ru", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"old.tmx 1:Save=Сохранить"_s;
    // The carriage return is written as &#13; because an XML reader turns a raw CR LF into LF by
    // itself. CR LF becomes one "\n", and so does the lone CR before "!".
    QTest::newRow("line breaks of Windows as a pack holds them")
        << tmx("en", tu("1", {{"en", "Two&#13;\nlines"}, {"ru", "Две&#13;\nстроки&#13;!"}})) << u"ru"_s << u"en"_s
        << u"old.tmx 1:Two\nlines=Две\nстроки\n!"_s;

    // Here the languages are listed in the order they appear in the file, not alphabetically.
    QTest::newRow("no tag of the language among several")
        << tmx("en", tu("1", {{"en", "Save"}, {"de", "Sichern"}, {"fr", "Enregistrer"}})) << u"ru"_s << u"en"_s
        << u"error: DIR/old.tmx: it holds no texts in \"ru\"; it has en, de, fr"_s;
    QTest::newRow("nothing but the source language") << tmx("en", tu("1", {{"en", "Save"}})) << u"ru"_s << u"en"_s
                                                     << u"error: DIR/old.tmx: it holds no texts in \"ru\"; it has en"_s;
    // The header's srclang decides the source, and the single-candidate fallback is not applied to
    // it: de is not taken for en.
    QTest::newRow("no texts in the header's srclang")
        << tmx("en", tu("1", {{"de", "Sichern"}, {"ru", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"error: DIR/old.tmx: it holds no texts in \"en\", the language of its header's srclang; it has de, ru"_s;
    QTest::newRow("srclang *all* without the reference")
        << tmx("*all*", tu("1", {{"de", "Sichern"}, {"ru", "Сохранить"}})) << u"ru"_s << u"en"_s
        << u"error: DIR/old.tmx: it holds no texts in \"en\" (its srclang is *all*); it has de, ru"_s;
    // Both languages are missing here, and the message names the source, so that is looked for
    // first.
    QTest::newRow("an empty memory") << tmx("en", {}) << u"ru"_s << u"en"_s
                                     << u"error: DIR/old.tmx: it holds no texts in \"en\", the language of its "_s
                                        u"header's srclang; it has none"_s;
    QTest::newRow("a damaged file, named with its line")
        << tmx("en", save + "<tu><tuv xml:lang=\"en\"><seg>a &amp b</seg></tuv></tu>\n") << u"ru"_s << u"en"_s
        << u"error: DIR/old.tmx:6: \"&amp\" has no \";\" at its end; a lone \"&\" is written \"&amp;\""_s;
}

void MemorySourceTest::tmxLanguagesChosen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, language);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    testfiles::writeFile(path(u"old.tmx"_s), bytes);
    // Rows that expect pairs hold no "DIR", so the replacement changes only the expected errors.
    QCOMPARE(readSource(path(u"old.tmx"_s), {language, reference}), expected.replace(u"DIR"_s, m_folder->path()));
}

// Of two translations of one source, the one whose units around it have the sources
// around the row is taken: the neighbours are the sources of the units before and after.
void MemorySourceTest::tmxNeighboursAreTheUnitsAround()
{
    // The extension in capitals also checks that a TMX file is recognised whatever its letter
    // case. "Open" occurs twice, between Mail and Settings and between Files and Delete.
    testfiles::writeFile(
        path(u"old.TMX"_s),
        tmx("en", tu("a", {{"en", "Mail"}, {"ru", "Почта"}}) + tu("b", {{"en", "Open"}, {"ru", "Открыть"}})
                      + tu("c", {{"en", "Settings"}, {"ru", "Настройки"}}) + tu("d", {{"en", "Files"}, {"ru", "Файлы"}})
                      + tu("e", {{"en", "Open"}, {"ru", "Открыть файл"}})
                      + tu("f", {{"en", "Delete"}, {"ru", "Удалить"}})));
    TranslationMemory memory;
    AddMemorySource(memory, path(u"old.TMX"_s), {u"ru"_s, u"en"_s});
    // Lookups come after finish(), once the last source has been added.
    memory.finish();
    // Without the neighbours the first of the two would be taken.
    for (const MemoryQuery &query :
         {MemoryQuery{u"Open", 40, u"Files", u"Help"}, MemoryQuery{u"Open", 40, u"Help", u"Delete"}}) {
        // Each query has one true neighbour and one, "Help", that no unit holds: first Files
        // before the row, then Delete after it. A match on either side is therefore enough to
        // choose the second "Open".
        const std::optional<ExactMatch> match = memory.exact(query);
        QVERIFY(match);
        QCOMPARE(match->translation, u"Открыть файл"_s);
        QCOMPARE(match->choice, ExactChoice::Neighbours);
        QCOMPARE(match->origin.file, u"old.TMX"_s);
    }
}

void MemorySourceTest::pathsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The file holds a well-formed TMX document, so it is refused for its name and not for its
    // contents.
    QTest::newRow("a file that is no TMX") << u"notes.txt"_s << u"DIR/notes.txt: not a pack directory or a .tmx file"_s;
    QTest::newRow("a path to nothing") << u"gone"_s << u"Cannot open file \"DIR/gone\". No such file or directory"_s;
    QTest::newRow("a TMX that is not there")
        << u"gone.tmx"_s << u"Cannot open file \"DIR/gone.tmx\". No such file or directory"_s;
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a check
    // made only after the open would hang the test.
    QTest::newRow("a FIFO named as a TMX, refused without waiting for a writer")
        << u"fifo.tmx"_s << u"Cannot open file \"DIR/fifo.tmx\". Not a regular file"_s;
    // The limit itself is 2^30 = 1073741824 bytes; the file is one byte over it.
    QTest::newRow("a TMX larger than any memory, refused unread")
        << u"huge.tmx"_s << u"DIR/huge.tmx: it holds 1073741825 bytes; a memory file may hold 1 GiB at most"_s;
    // An existing directory is taken for a pack, so the complaint is about the index missing from
    // it.
    QTest::newRow("a directory without an index")
        << u"empty"_s << u"Cannot open file \"DIR/empty/HeaderInfo.bin\". No such file or directory"_s;
}

void MemorySourceTest::pathsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // All the files are made for every row, though each row asks for one path; the two named
    // "gone" are left out on purpose.
    testfiles::writeFile(path(u"notes.txt"_s), tmx("en", {}));
    QCOMPARE(mkfifo(QFile::encodeName(path(u"fifo.tmx"_s)).constData(), 0600), 0);
    QFile huge(path(u"huge.tmx"_s));
    // resize() sets the length without the test writing a gigabyte of data. The shift is done in
    // qint64 so that the size is computed in 64 bits.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize((qint64(1) << 30) + 1));
    huge.close();
    QVERIFY(QDir().mkpath(path(u"empty"_s)));
    QCOMPARE(readSource(path(name), {u"ru"_s, u"en"_s}), u"error: "_s + message.replace(u"DIR"_s, m_folder->path()));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(MemorySourceTest)
#include "tst_memorysource.moc"
