/*
 * Holds one undoable change of texts as runs of rows and a flat list of their texts. Both
 * constructors bring the rows into ascending order, so that the runs and the list stay in step.
 * Undo and redo are the same swap with the table, after which the list holds what the table held
 * before. Typing steps carry an id by which QUndoStack joins them.
 */
#include "TextStep.h"

#include "EditorTexts.h"
#include "HugePages.h"

#include <algorithm>

namespace {

// Only typing merges; QUndoStack merges the steps of one id.
constexpr int TypingId = 1;

} // namespace

QString StepName(StepKind kind, int row)
{
    switch (kind) {
    case StepKind::Typing:
        return EditorString(EditorText::TypingStep).arg(row);
    case StepKind::Paste:
        return EditorString(EditorText::PasteStep).arg(row);
    case StepKind::Drop:
        return EditorString(EditorText::DropStep).arg(row);
    case StepKind::LineBreak:
        return EditorString(EditorText::LineBreakStep).arg(row);
    case StepKind::Revert:
        return EditorString(EditorText::RevertStep).arg(row);
    case StepKind::Replace:
        return EditorString(EditorText::ReplaceStep).arg(row);
    case StepKind::Suggestion:
        return EditorString(EditorText::SuggestionStep).arg(row);
    }
    return {};
}

TextStep::TextStep(StringGridModel &table, std::vector<RowText> texts, const QString &name,
                   std::optional<quint64> typingStep)
    : QUndoCommand(name), m_table(table), m_typingStep(typingStep)
{
    take(std::move(texts));
}

TextStep::TextStep(StringGridModel &table, const std::vector<int> &rows, StringTable::Column texts, const QString &name)
    : QUndoCommand(name), m_table(table)
{
    // Runs can only be built from ascending rows, so unsorted ones are paired with their texts, to
    // be sorted together.
    if (!std::is_sorted(rows.begin(), rows.end())) {
        std::vector<RowText> paired;
        ReserveRowTexts(paired, rows.size());
        for (size_t at = 0; at < std::min(rows.size(), texts.size()); ++at)
            paired.push_back({rows[at], std::move(texts[at])});
        take(std::move(paired));
        return;
    }
    for (const int row : rows)
        addToSpans(row);
    // The caller's column is reused, so only the texts themselves are replaced, not the list.
    for (QString &text : texts)
        text = TextInRoomOfItsOwn(text);
    m_texts = std::move(texts);
}

void TextStep::take(std::vector<RowText> texts)
{
    // A fill or a replace-all hands its rows over in order already: a million of them
    // would cost a sort for nothing.
    const auto byRow = [](const RowText &a, const RowText &b) { return a.row < b.row; };
    if (!std::is_sorted(texts.begin(), texts.end(), byRow))
        std::sort(texts.begin(), texts.end(), byRow);
    m_texts.reserve(texts.size());
    // Advised after the reserve and before the first text is written, while the new memory is
    // still largely untouched.
    AdviseHugePages(m_texts.data(), qsizetype(m_texts.capacity() * sizeof(QString)));
    for (RowText &entry : texts) {
        addToSpans(entry.row);
        m_texts.push_back(TextInRoomOfItsOwn(entry.text));
    }
}

// Rows 4, 5, 6, 9 become the runs {4, 3} and {9, 1}. A row that does not directly follow the last
// run starts a new one.
void TextStep::addToSpans(int row)
{
    if (!m_spans.empty() && m_spans.back().first + m_spans.back().count == row)
        ++m_spans.back().count;
    else
        m_spans.push_back({row, 1});
}

void TextStep::redo()
{
    exchange();
}

void TextStep::undo()
{
    exchange();
}

// The swap is its own inverse: done once it puts the new texts in, done again it brings the old
// ones back. It relies on m_texts matching the rows of m_spans one for one.
void TextStep::exchange()
{
    m_table.exchangeTexts(m_spans, m_texts);
}

int TextStep::id() const
{
    // QUndoStack never tries to merge a command whose id is -1.
    return m_typingStep ? TypingId : -1;
}

bool TextStep::mergeWith(const QUndoCommand *other)
{
    // The step keeps the text it replaced first; the one that came between goes.
    const auto *next = static_cast<const TextStep *>(other);
    // QUndoStack has already done `other` when it asks, so the table holds the newest text. After
    // "a", "ab", "abc" this step holds "a" and `other` holds "ab"; returning true drops `other`,
    // and one undo goes back to "a".
    return next->m_typingStep == m_typingStep && next->firstRow() == firstRow();
}

qsizetype TextStep::bytes() const
{
    // Capacity is counted, not size, since the spare room is held too. The result can change with
    // each undo or redo, as the texts held are then others.
    qsizetype held = qsizetype(m_spans.capacity() * sizeof(RowSpan) + m_texts.capacity() * sizeof(QString));
    // Each text's units and its zero, which it holds with whatever else shares them.
    for (const QString &text : m_texts)
        held += (text.size() + 1) * qsizetype(sizeof(QChar));
    return held;
}
