#pragma once

#include "LanguageDocument.h"

#include <QUndoCommand>

#include <optional>
#include <vector>

// One step of a document's history: texts of some rows changed. It keeps only the texts
// that are not in the table at the moment, those it replaced while it is done and its
// own while it is undone, in runs of rows: doing or undoing it exchanges them with the
// table's. A text it keeps shares its data with every other copy of it.
class TextStep : public QUndoCommand
{
public:
    // `texts` are the new texts of their rows, each row once. Keys typed into one row
    // carry their `typingStep`, and the next keys of that step in the same row join them.
    TextStep(StringGridModel &table, std::vector<RowText> texts, const QString &name,
             std::optional<quint64> typingStep = std::nullopt);
    // The same from `rows` and their `texts`, one after the other, in any order; as many
    // texts as rows, or doing it raises "Grid index out of range".
    TextStep(StringGridModel &table, const std::vector<int> &rows, StringTable::Column texts, const QString &name);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    // The rows it changes, in ascending runs.
    const std::vector<RowSpan> &spans() const { return m_spans; }
    // The row that undoing or redoing it shows: the first it changes.
    int firstRow() const { return m_spans.empty() ? 0 : m_spans.front().first; }
    // The memory of what it keeps: its runs, its texts and their units.
    qsizetype bytes() const;

private:
    // Keeps `texts`, in the order of their rows.
    void take(std::vector<RowText> texts);
    // Adds `row`, after every row so far, to the runs.
    void addToSpans(int row);
    void exchange();

    StringGridModel &m_table;
    std::vector<RowSpan> m_spans; // in ascending order
    StringTable::Column m_texts;  // of the rows of m_spans, one after the other
    std::optional<quint64> m_typingStep;
};

// The name of a step of `kind` in `row`, for the menu: "typing in item 12".
QString StepName(StepKind kind, int row);
