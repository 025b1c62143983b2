#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <vector>

// What a translation memory offers for a row that has no translation of its own: an
// export carries it to the translator, an import never takes it.
struct ExchangeMatch
{
    QString source; // the memory's source, which a fuzzy match has other than the row's
    QString translation;
    int quality = 100; // similarity of the sources in percent, 100 for an exact match
};

// One string as the exchange files carry it. An empty text means "not translated".
struct ExchangeRow
{
    QString item;   // the item number as the file gives it
    QString source; // the reference text, or the text itself without a reference
    QString text;
    std::optional<qint32> slot; // the exact slot length, where the file keeps one
    std::optional<qint32> room; // the limit the outside tools see, where the file gives one
    qint64 line = 0;            // where the row starts in the file, from 1
    bool fuzzy = false;         // a translation marked for review
    bool hasSource = true;      // false where the file gives no source for the row
    // Written only. An exact match is the text as well; a fuzzy one goes where the
    // format marks a translation as unchecked (PO, XLIFF) or beside the text (CSV).
    std::optional<ExchangeMatch> match = std::nullopt;

    bool hasFuzzyMatch() const { return match && match->quality < 100; }
};

// A language of a pack in an exchange file.
struct ExchangeDocument
{
    QString original;         // the language file, "ru.gz"
    QString sourceLanguage;   // "en", or the language itself without a reference
    QString targetLanguage;   // "ru"
    bool withMatches = false; // made with a memory: CSV then has its columns for the matches
    std::vector<ExchangeRow> rows;
};

// Whether a name that a file gives is written as an item number: decimal digits alone.
inline bool IsItemNumber(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
