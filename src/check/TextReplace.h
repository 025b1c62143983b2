#pragma once

#include "StringTable.h"

#include <QRegularExpression>
#include <QString>
#include <QStringMatcher>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

struct ReplaceOptions
{
    // else letter case is ignored as Unicode folds it
    bool matchCase = false;
    // word boundaries as Qt's regular expressions take them (\b), also in plain mode
    bool wholeWords = false;
    // Qt's QRegularExpression; in the replacement \0..\9 captures, \\ backslash, \n line break
    bool regularExpression = false;
};

// One match in a text, in UTF-16 code units.
struct TextMatch
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// A find text and its replacement, compiled once. Never throws.
//
// A regular expression takes \w, \b and \d as Unicode has them, so that a Cyrillic or a
// Greek word has boundaries as a Latin one does. No match ever begins or ends between
// the two halves of a surrogate pair.
class TextReplace
{
public:
    TextReplace(const QString &find, const QString &replacement, ReplaceOptions options);
    // False when the regular expression does not compile (error() then holds Qt's reason,
    // errorOffset() where) or Find is empty (finds nothing, no error).
    bool isValid() const;
    QString error() const { return m_error; }
    qsizetype errorOffset() const { return m_errorOffset; }

    // The first match starting at or after `from`; none when there is none. An empty match
    // (`^`, `x*`) counts as a match of length 0; the next search after it starts one
    // character (not one code unit) further on.
    std::optional<TextMatch> find(QStringView text, qsizetype from = 0) const;
    // What `match` of `text` is replaced by (captures expanded).
    QString replacementOf(QStringView text, const TextMatch &match) const;
    // `text` with every match replaced, left to right, never overlapping, and how many.
    struct Replaced
    {
        QString text;
        int matches = 0;
    };
    Replaced replaceAll(QStringView text) const;
    // As replaceAll, but nothing when `text` has no match, which costs no copy of it.
    std::optional<Replaced> replaceAllIfFound(QStringView text) const;

    // The same find and replacement compiled anew, sharing nothing with this one: for
    // work on another thread.
    TextReplace independentCopy() const { return TextReplace(m_find, m_replacement, m_options); }

private:
    // A piece of a regular expression's replacement: text as it stands, or a capture.
    struct Piece
    {
        QString text;
        int capture = -1;
    };

    std::optional<TextMatch> nextMatch(QStringView text, qsizetype from, QRegularExpressionMatch *captures) const;
    std::optional<TextMatch> nextPlainMatch(QStringView text, qsizetype from) const;
    // Captures are taken from `text`, where the expression may have matched a copy of it.
    void appendReplacement(QString &out, QStringView text, const QRegularExpressionMatch &captures) const;

    QString m_find;
    QString m_replacement;
    ReplaceOptions m_options;
    // Plain mode skips through a text as Boyer and Moore do, case folded or not, where
    // QStringView::indexOf would fold every unit of a short text it is given.
    QStringMatcher m_matcher;
    QRegularExpression m_expression;
    std::vector<Piece> m_pieces;
    QString m_error;
    qsizetype m_errorOffset = -1;
    bool m_valid = false;
};

// Replace all over the rows of a table: every replacement is worked out first, then each
// new text is checked against its row's slot (column 1, SlotRoomOf: UTF-16 code units,
// a character outside the BMP counts two, a slot of 0 or less holds nothing).
//
// A row whose matches are replaced by what they were (a case-insensitive "ok" by "OK" in
// a text that has "OK") keeps its text, so it is in neither list and its matches are
// not counted: nothing of it changes.
struct RowsReplaced
{
    std::vector<RowText> fitting; // rows whose new text fits, with it; rows without a match are not here
    struct TooLong
    {
        qint32 row = 0;
        qsizetype units = 0; // of the new text
        qint32 slotLength = 0;
    };
    std::vector<TooLong> tooLong; // rows whose new text would not fit: left as they are
    qint64 matches = 0;           // in the fitting rows
};
// `rows` gives the rows to look at in order (rows 1..rowCount-1 of the table for "All rows");
// a row whose column 1 is no integer is left alone and counted nowhere.
RowsReplaced ReplaceInRows(const StringTable &table, const std::vector<qint32> &rows, const TextReplace &replace);

// Rows 1..rowCount-1 of `table`, the scope "All rows".
std::vector<qint32> AllRowsOf(const StringTable &table);
