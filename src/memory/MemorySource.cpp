/*
 * Reads one source, a pack directory or a TMX file, and adds its pairs to a translation memory. A
 * pack gives its two tables to the memory whole. A TMX is parsed, LanguageChoice settles once for
 * the file which two tags to read, and the units are then added one by one with the sources of
 * their neighbours. Both steps come before the first pair is added, so a TMX refused by either
 * leaves the memory as it was.
 */
#include "MemorySource.h"

#include "ExchangeDocument.h"
#include "FileBytes.h"
#include "Pack.h"
#include "RuntimeErrors.h"
#include "StringTable.h"
#include "TmxFormat.h"
#include "TwoHalves.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A pack of a million strings makes a TMX of a few hundred megabytes; the XML reader holds
// a file several times over while it reads it.
constexpr qint64 MaxTmxBytes = qint64(1) << 30;

void addPack(TranslationMemory &memory, const QString &directory, const MemorySourceNames &names)
{
    const Pack pack = Pack::open(directory);
    const QString languageFile = pack.languageFile(names.language);
    const QString referenceFile = pack.languageFile(names.reference);
    // The file names that the pack resolved are compared, not the names as given, since "ru" and
    // "ru.gz" can lead to the same file.
    if (languageFile == referenceFile)
        throw RuntimeError(u"%1: \"%2\" would be both the language and the reference of the memory"_s.arg(
            QDir::toNativeSeparators(QDir::cleanPath(directory)), languageFile));
    Pack::LanguagePair tables = pack.readLanguagesSideBySide(languageFile, referenceFile);
    // The pair holds the language first and the reference second; addLanguage takes them the other
    // way round.
    memory.addLanguage(*tables.second, *tables.first, pack.itemCount(), languageFile);
    // Each table lets go of a million strings: both at once.
    RunSideBySide([&] { tables.first.reset(); }, [&] { tables.second.reset(); });
}

QByteArray loadTmx(const QString &path)
{
    const auto refuseSize = [&](qint64 size) {
        if (size > MaxTmxBytes)
            throw RuntimeError(u"%1: it holds %2 bytes; a memory file may hold 1 GiB at most"_s.arg(
                QDir::toNativeSeparators(path), QString::number(size)));
    };
    // The first check spares reading a file that is too large already. The second catches one that
    // grew in between, which is why the read may take one byte more than the limit. A file of
    // exactly 1 GiB passes.
    refuseSize(QFileInfo(path).size());
    QByteArray bytes = LoadWholeFile(path, MaxTmxBytes + 1);
    refuseSize(bytes.size());
    return bytes;
}

// A language tag as the user names a language: "ru" names "ru", "RU" and "ru-RU".
bool namesLanguage(QStringView tag, QStringView language)
{
    if (tag.compare(language, Qt::CaseInsensitive) == 0)
        return true;
    // Only the tag is cut at its dash: the tag "ru-RU" answers to "ru", but the tag "ru" does not
    // answer to "ru-RU". A dash in first place leaves no language and matches nothing.
    const qsizetype dash = tag.indexOf(u'-');
    return dash > 0 && tag.first(dash).compare(language, Qt::CaseInsensitive) == 0;
}

bool sameTag(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Which of a TMX's languages give the sources and the translations.
class LanguageChoice
{
public:
    LanguageChoice(const TmxDocument &document, const MemorySourceNames &names, const QString &shownPath)
        : m_shownPath(shownPath)
    {
        // The tags are gathered first because chosen() and fail() read them, and the source is
        // settled before the target because the target must differ from it.
        for (const TmxUnit &unit : document.units) {
            for (const TmxVariant &variant : unit.variants) {
                if (!std::any_of(m_tags.begin(), m_tags.end(),
                                 [&](const QString &tag) { return sameTag(tag, variant.language); }))
                    m_tags.append(variant.language);
            }
        }
        if (document.sourceLanguage == u"*all*") {
            const QString reference = LanguageName(names.reference);
            const std::optional<QString> source = chosen(reference, {});
            if (!source)
                fail(reference, u" (its srclang is *all*)"_s);
            m_source = *source;
        } else {
            // A srclang has to equal a tag of the units but for letter case; a region is not
            // passed over here as it is for the names the user gives.
            const auto found = std::find_if(m_tags.begin(), m_tags.end(),
                                            [&](const QString &tag) { return sameTag(tag, document.sourceLanguage); });
            if (found == m_tags.end())
                fail(document.sourceLanguage, u", the language of its header's srclang"_s);
            m_source = *found;
        }
        const QString language = LanguageName(names.language);
        if (const std::optional<QString> target = chosen(language, m_source)) {
            m_target = *target;
            return;
        }
        // With the tags "en" and "de" and "en" as the source, "de" is taken whatever language was
        // asked for. With two or more left nothing tells which is meant, and with none there is no
        // translation, so both raise the error.
        QStringList others = m_tags;
        others.removeIf([&](const QString &tag) { return sameTag(tag, m_source); });
        if (others.size() != 1)
            fail(language, QString());
        m_target = others.front();
    }

    const TmxVariant *source(const TmxUnit &unit) const { return variant(unit, m_source); }
    const TmxVariant *target(const TmxUnit &unit) const { return variant(unit, m_target); }

private:
    // The tag that names `language` the same, else the first that names it with a region;
    // never `besides`.
    std::optional<QString> chosen(const QString &language, const QString &besides) const
    {
        // An empty `besides` rules nothing out, as when the source itself is being chosen.
        const auto usable = [&](const QString &tag) { return besides.isEmpty() || !sameTag(tag, besides); };
        // Two passes let the tag that is the same win wherever it stands: of "pt-BR" and "pt",
        // "pt" gives the second.
        for (const QString &tag : m_tags) {
            if (usable(tag) && sameTag(tag, language))
                return tag;
        }
        for (const QString &tag : m_tags) {
            if (usable(tag) && namesLanguage(tag, language))
                return tag;
        }
        return std::nullopt;
    }

    static const TmxVariant *variant(const TmxUnit &unit, const QString &tag)
    {
        // Of several variants in one language the first is taken. The pointer leads into the unit,
        // so the document must outlive it.
        for (const TmxVariant &variant : unit.variants) {
            if (sameTag(variant.language, tag))
                return &variant;
        }
        return nullptr;
    }

    // `which` follows the quoted language directly and so brings its own leading space or comma.
    [[noreturn]] void fail(const QString &language, const QString &which) const
    {
        throw RuntimeError(u"%1: it holds no texts in \"%2\"%3; it has %4"_s.arg(
            m_shownPath, language, which, m_tags.isEmpty() ? u"none"_s : m_tags.join(u", "_s)));
    }

    QString m_shownPath;
    QStringList m_tags; // every language of the file once, as it first comes
    QString m_source;
    QString m_target;
};

// A pack's texts hold LF alone for a line break; a memory of CR LF would match none.
QString packLineBreaks(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString copy = text;
    // CR LF has to go first; were lone CRs replaced before it, each CR LF would become two line
    // breaks.
    return copy.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

void addTmx(TranslationMemory &memory, const QString &path, const MemorySourceNames &names)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    const TmxDocument document = ReadTmx(loadTmx(path), shownPath);
    const LanguageChoice choice(document, names, shownPath);
    const QString fileName = QFileInfo(path).fileName();
    // The sources are gathered in a pass of their own because a pair also needs the source of the
    // unit after it. A unit without one puts in an empty text, which keeps sources[i] in step with
    // units[i].
    std::vector<QString> sources;
    sources.reserve(document.units.size());
    for (const TmxUnit &unit : document.units) {
        const TmxVariant *source = choice.source(unit);
        sources.push_back(source ? packLineBreaks(source->text) : QString());
    }
    for (size_t i = 0; i < document.units.size(); ++i) {
        const TmxUnit &unit = document.units[i];
        const TmxVariant *target = choice.target(unit);
        if (!target || sources[i].isEmpty())
            continue;
        bool isNumber = false;
        // Digits alone do not make a number that fits: "9999999999" is beyond a qint32, toInt then
        // clears isNumber, and the pair gets item 0.
        const qint32 item = IsItemNumber(unit.id) ? unit.id.toInt(&isNumber) : 0;
        // The neighbours are those in the file, even where such a unit gives no pair itself. They
        // are views into `sources`, which therefore must not change during the loop; the first and
        // the last unit have an empty one on their open side.
        memory.add(sources[i], packLineBreaks(target->text), {fileName, isNumber ? item : 0},
                   i > 0 ? QStringView(sources[i - 1]) : QStringView(),
                   i + 1 < sources.size() ? QStringView(sources[i + 1]) : QStringView());
    }
}

} // namespace

void AddMemorySource(TranslationMemory &memory, const QString &path, const MemorySourceNames &names)
{
    const QFileInfo info(path);
    // Asked before the name is, so a directory whose name ends in .tmx is still read as a pack.
    if (info.isDir())
        addPack(memory, path, names);
    else if (path.endsWith(u".tmx"_s, Qt::CaseInsensitive))
        addTmx(memory, path, names);
    else if (!info.exists())
        throw FileOpenError(path, qt_error_string(ENOENT));
    else
        throw RuntimeError(u"%1: not a pack directory or a .tmx file"_s.arg(QDir::toNativeSeparators(path)));
}
