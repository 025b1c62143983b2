#include "TextReplace.h"

#include "SlotRoom.h"
#include "Surrogates.h"
#include "TwoHalves.h"

#include <QChar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Fewer rows are replaced faster on one thread.
constexpr size_t RowsForTwoThreads = 50'000;

bool SplitsAPair(QStringView text, qsizetype position)
{
    return position > 0 && position < text.size() && QChar::isHighSurrogate(text[position - 1].unicode())
           && QChar::isLowSurrogate(text[position].unicode());
}

// The code units of the character that begins at `position`: two for a whole pair.
qsizetype CharacterUnits(QStringView text, qsizetype position)
{
    return SplitsAPair(text, position + 1) ? 2 : 1;
}

// A word character as PCRE2 takes it with Unicode properties, which QRegularExpression's
// \w and \b then follow: a letter, a number or the underscore.
bool IsWordCharacter(char32_t character)
{
    return character == U'_' || QChar::isLetterOrNumber(character);
}

bool WordCharacterBefore(QStringView text, qsizetype position)
{
    if (position <= 0)
        return false;
    const char16_t last = text[position - 1].unicode();
    if (QChar::isLowSurrogate(last) && position >= 2 && QChar::isHighSurrogate(text[position - 2].unicode()))
        return IsWordCharacter(QChar::surrogateToUcs4(text[position - 2].unicode(), last));
    return IsWordCharacter(last);
}

bool WordCharacterAt(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return false;
    const char16_t first = text[position].unicode();
    if (CharacterUnits(text, position) == 2)
        return IsWordCharacter(QChar::surrogateToUcs4(first, text[position + 1].unicode()));
    return IsWordCharacter(first);
}

bool IsWordBoundary(QStringView text, qsizetype position)
{
    return WordCharacterBefore(text, position) != WordCharacterAt(text, position);
}

// Qt's expressions match nothing in a text that holds a lone surrogate, which a pack
// may have: they are given this copy, with U+FFFD in its place, one unit as it is, so
// that every match lies where it lies in the text.
QString MatchableCopy(QStringView text)
{
    if (FirstLoneSurrogate(text) == 0)
        return {};
    QString copy = text.toString();
    for (qsizetype at = 0; at < copy.size(); ++at) {
        const char16_t unit = copy[at].unicode();
        if (!QChar::isSurrogate(unit))
            continue;
        if (QChar::isHighSurrogate(unit) && at + 1 < copy.size() && QChar::isLowSurrogate(copy[at + 1].unicode()))
            ++at;
        else
            copy[at] = QChar::ReplacementCharacter;
    }
    return copy;
}

} // namespace

TextReplace::TextReplace(const QString &find, const QString &replacement, ReplaceOptions options)
    : m_find(find), m_replacement(replacement), m_options(options)
{
    if (find.isEmpty())
        return;
    if (!options.regularExpression) {
        m_matcher = QStringMatcher(find, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        m_valid = true;
        return;
    }
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    // The pattern is compiled alone first: wrapped in a group, "a)|(b" would compile.
    const QRegularExpression alone(find, patternOptions);
    if (!alone.isValid()) {
        m_error = alone.errorString();
        m_errorOffset = alone.patternErrorOffset();
        return;
    }
    const QString wordStart = u"\\b(?:"_s;
    m_expression = options.wholeWords ? QRegularExpression(wordStart + find + u")\\b"_s, patternOptions) : alone;
    m_valid = m_expression.isValid();
    if (!m_valid) {
        // A pattern that runs to its end ("\Qa", a comment of (?x)) takes the word
        // boundary after it in: told as what it is, where it is in the pattern typed.
        m_error = m_expression.errorString();
        m_errorOffset = std::clamp<qsizetype>(m_expression.patternErrorOffset() - wordStart.size(), 0, find.size());
        return;
    }

    QString literal;
    for (qsizetype at = 0; at < replacement.size(); ++at) {
        const QChar character = replacement[at];
        if (character != u'\\' || at + 1 == replacement.size()) {
            literal += character;
            continue;
        }
        const QChar next = replacement[++at];
        if (next.isDigit() && next.unicode() < 128) {
            m_pieces.push_back({literal, -1});
            m_pieces.push_back({QString(), next.unicode() - u'0'});
            literal.clear();
        } else if (next == u'n') {
            literal += u'\n';
        } else if (next == u'\\') {
            literal += u'\\';
        } else {
            // Any other escape stands for itself, so that "\t" or "\x" in a translation stays.
            literal += character;
            literal += next;
        }
    }
    m_pieces.push_back({literal, -1});
}

bool TextReplace::isValid() const
{
    return m_valid;
}

std::optional<TextMatch> TextReplace::nextPlainMatch(QStringView text, qsizetype from) const
{
    for (qsizetype start = m_matcher.indexIn(text, from); start >= 0; start = m_matcher.indexIn(text, start + 1)) {
        const qsizetype end = start + m_find.size();
        if (SplitsAPair(text, start) || SplitsAPair(text, end))
            continue;
        if (m_options.wholeWords && (!IsWordBoundary(text, start) || !IsWordBoundary(text, end)))
            continue;
        return TextMatch{start, m_find.size()};
    }
    return std::nullopt;
}

std::optional<TextMatch> TextReplace::nextMatch(QStringView text, qsizetype from,
                                                QRegularExpressionMatch *captures) const
{
    if (!m_valid || from > text.size())
        return std::nullopt;
    from = std::max<qsizetype>(from, 0);
    if (!m_options.regularExpression)
        return nextPlainMatch(text, from);
    while (from <= text.size()) {
        // An expression is never started inside a pair: it would find nothing at all.
        if (SplitsAPair(text, from))
            ++from;
        QRegularExpressionMatch match = m_expression.match(text, from);
        if (!match.hasMatch())
            return std::nullopt;
        const TextMatch found{match.capturedStart(), match.capturedLength()};
        if (!SplitsAPair(text, found.start) && !SplitsAPair(text, found.start + found.length)) {
            if (captures)
                *captures = std::move(match);
            return found;
        }
        from = found.start + 1;
    }
    return std::nullopt;
}

std::optional<TextMatch> TextReplace::find(QStringView text, qsizetype from) const
{
    const QString copy = m_options.regularExpression ? MatchableCopy(text) : QString();
    return nextMatch(copy.isNull() ? text : copy, from, nullptr);
}

void TextReplace::appendReplacement(QString &out, QStringView text, const QRegularExpressionMatch &captures) const
{
    if (!m_options.regularExpression) {
        out += m_replacement;
        return;
    }
    for (const Piece &piece : m_pieces) {
        if (piece.capture < 0)
            out += piece.text;
        else if (const qsizetype start = captures.capturedStart(piece.capture); start >= 0)
            out += text.sliced(start, captures.capturedLength(piece.capture));
    }
}

QString TextReplace::replacementOf(QStringView text, const TextMatch &match) const
{
    QString out;
    QRegularExpressionMatch captures;
    if (m_options.regularExpression) {
        // Anchored where the match starts, the expression finds that match again.
        const QString copy = MatchableCopy(text);
        captures = m_expression.match(copy.isNull() ? text : copy, match.start, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
    }
    appendReplacement(out, text, captures);
    return out;
}

std::optional<TextReplace::Replaced> TextReplace::replaceAllIfFound(QStringView text) const
{
    const QString copy = m_options.regularExpression ? MatchableCopy(text) : QString();
    const QStringView subject = copy.isNull() ? text : copy;
    QRegularExpressionMatch captures;
    std::optional<TextMatch> match = nextMatch(subject, 0, &captures);
    if (!match)
        return std::nullopt;
    Replaced result;
    result.text.reserve(text.size() + m_replacement.size());
    qsizetype copied = 0;
    while (match) {
        result.text += text.sliced(copied, match->start - copied);
        appendReplacement(result.text, text, captures);
        ++result.matches;
        copied = match->start + match->length;
        const qsizetype from =
            match->length > 0 ? copied
                              : match->start + (match->start < text.size() ? CharacterUnits(text, match->start) : 1);
        match = nextMatch(subject, from, &captures);
    }
    result.text += text.sliced(copied);
    result.text = TextInRoomOfItsOwn(result.text);
    return result;
}

TextReplace::Replaced TextReplace::replaceAll(QStringView text) const
{
    if (std::optional<Replaced> replaced = replaceAllIfFound(text))
        return std::move(*replaced);
    return {text.toString(), 0};
}

RowsReplaced ReplaceInRows(const StringTable &table, const std::vector<qint32> &rows, const TextReplace &replace)
{
    if (!replace.isValid())
        return {};
    RowsReplaced halves[2];
    // A million rows take a good part of a decode on one core: a second core takes half
    // of them, with an expression of its own.
    RunInTwoHalves(rows.size(), rows.size() >= RowsForTwoThreads, [&](size_t first, size_t end) {
        const bool second = first != 0;
        const std::optional<TextReplace> own = second ? std::optional(replace.independentCopy()) : std::nullopt;
        const TextReplace &engine = second ? *own : replace;
        RowsReplaced &found = halves[second ? 1 : 0];
        for (size_t index = first; index < end; ++index) {
            const qint32 row = rows[index];
            const std::optional<qint32> slotLength = TrySlotLengthOfRow(table, row);
            if (!slotLength)
                continue;
            const QString &text = table.cell(StringTable::TextColumn, row);
            std::optional<TextReplace::Replaced> replaced = engine.replaceAllIfFound(text);
            if (!replaced || replaced->text == text)
                continue;
            const SlotRoom room = SlotRoomOf(*slotLength, replaced->text);
            if (room.isOver()) {
                found.tooLong.push_back({row, room.used, *slotLength});
                continue;
            }
            found.matches += replaced->matches;
            found.fitting.push_back({row, std::move(replaced->text)});
        }
    });
    RowsReplaced &all = halves[0];
    const RowsReplaced &rest = halves[1];
    all.fitting.insert(all.fitting.end(), std::make_move_iterator(halves[1].fitting.begin()),
                       std::make_move_iterator(halves[1].fitting.end()));
    all.tooLong.insert(all.tooLong.end(), rest.tooLong.begin(), rest.tooLong.end());
    all.matches += rest.matches;
    return std::move(all);
}

std::vector<qint32> AllRowsOf(const StringTable &table)
{
    std::vector<qint32> rows;
    rows.reserve(size_t(std::max(table.rowCount() - 1, 0)));
    for (qint32 row = 1; row < table.rowCount(); ++row)
        rows.push_back(row);
    return rows;
}
