/*
 * Turns the rows of a language table into an exchange document, one row per item from 1 up, in
 * order. Items whose text cannot be carried are still written, but with an empty text, and are
 * listed in leftOut.
 */
#include "LanguageExport.h"

#include "ExchangeText.h"
#include "StrictInt.h"

#include <algorithm>

LanguageExport ExportLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference,
                              const ExportNames &names)
{
    LanguageExport result;
    ExchangeDocument &document = result.document;
    document.original = names.original;
    document.targetLanguage = names.language;
    document.sourceLanguage = reference ? names.reference : names.language;
    // A negative count, cast to size_t unclamped, would ask for a huge reserve; with zero the loop
    // adds no rows either.
    document.rows.reserve(static_cast<size_t>(std::max<qint32>(itemCount, 0)));
    for (qint32 item = 1; item <= itemCount; ++item) {
        ExchangeRow row;
        row.item = QString::number(item);
        row.slot = StrToInt(language.cell(StringTable::SlotLengthColumn, item));
        const QString &text = language.cell(StringTable::TextColumn, item);
        if (ExchangeCanCarry(text))
            row.text = ExchangeLineBreaks(text);
        else
            result.leftOut.push_back(item);
        // A reference text only informs the translator: it may lose what UTF-8 cannot carry.
        row.source = ExchangeCarriable(reference ? reference->cell(StringTable::TextColumn, item) : text);
        document.rows.push_back(std::move(row));
    }
    return result;
}
