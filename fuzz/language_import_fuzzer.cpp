// Imports exchange files into a small layout as korvex-pack import does, and holds the
// import to what it promises: with a refused row nothing changes; otherwise every text
// that changed is the text of a row of the file for its item (or, with --cut, the start
// of it), fits its slot and holds no U+0000 and no lone surrogate.
//
// The input starts with a byte f: bits 0 and 1 name the format (XLIFF, PO, CSV, CSV),
// bit 2 asks for --cut and bits 3 to 5 give the number of rows, less one. A signed byte
// for each row follows, its slot length; the rest is the file.

#include "ExchangeFormat.h"
#include "ExchangeReadError.h"
#include "LanguageImport.h"
#include "StringTable.h"
#include "Surrogates.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr ExchangeFormat Formats[] = {ExchangeFormat::Xliff, ExchangeFormat::Po, ExchangeFormat::Csv,
                                      ExchangeFormat::Csv};

qsizetype roomOf(qint32 slot)
{
    return std::max<qint32>(slot, 0);
}

// Texts that fit their slots, each row's its own.
MemoryStringTable layOut(const std::vector<qint32> &slotLengths)
{
    const int rows = static_cast<int>(slotLengths.size());
    MemoryStringTable table(rows + 1);
    for (int k = 1; k <= rows; ++k) {
        table.setCell(StringTable::ItemNumberColumn, k, QString::number(k));
        table.setCell(StringTable::SlotLengthColumn, k, QString::number(slotLengths[k - 1]));
        table.setCell(StringTable::TextColumn, k,
                      QString(std::min<qsizetype>(roomOf(slotLengths[k - 1]), 3), QChar(u'a' + k)));
    }
    return table;
}

std::vector<QString> textsOf(const StringTable &table, int rows)
{
    std::vector<QString> texts;
    for (int k = 1; k <= rows; ++k)
        texts.push_back(table.cell(StringTable::TextColumn, k));
    return texts;
}

// Whether a row of the file for item k, not marked fuzzy, gave the text: whole, or its
// start when it is over the room and --cut is given.
bool cameFromTheFile(const ExchangeDocument &document, int k, const QString &text, qsizetype room, bool cut)
{
    for (const ExchangeRow &row : document.rows) {
        if (!IsItemNumber(row.item) || row.item.size() > 9 || row.item.toInt() != k || row.fuzzy)
            continue;
        if (row.text == text || (cut && row.text.size() > room && row.text.startsWith(text)))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const ExchangeFormat format = Formats[data[0] & 3];
    const bool cut = (data[0] & 4) != 0;
    const int rows = ((data[0] >> 3) & 7) + 1;
    if (size < 1 + std::size_t(rows))
        return 0;
    std::vector<qint32> slotLengths;
    for (int k = 0; k < rows; ++k)
        slotLengths.push_back(static_cast<std::int8_t>(data[1 + k]));
    const QByteArray file(reinterpret_cast<const char *>(data + 1 + rows), static_cast<qsizetype>(size - 1 - rows));

    ExchangeDocument document;
    try {
        document = LoadExchange(format, file, QStringLiteral("f"));
    } catch (const ExchangeReadError &) {
        return 0;
    }
    MemoryStringTable table = layOut(slotLengths);
    const std::vector<QString> before = textsOf(table, rows);
    const LanguageImport result = ImportLanguage(table, rows, document, cut);
    const std::vector<QString> after = textsOf(table, rows);
    if (!result.refused.empty()) {
        if (after != before || result.changed != 0)
            __builtin_trap();
        return 0;
    }
    qint64 changed = 0;
    for (int k = 1; k <= rows; ++k) {
        const QString &text = after[k - 1];
        if (text == before[k - 1])
            continue;
        ++changed;
        const qsizetype room = roomOf(slotLengths[k - 1]);
        if (text.size() > room || text.contains(QChar(0)) || FirstLoneSurrogate(text) != 0
            || !cameFromTheFile(document, k, text, room, cut))
            __builtin_trap();
    }
    if (changed != result.changed)
        __builtin_trap();
    return 0;
}
