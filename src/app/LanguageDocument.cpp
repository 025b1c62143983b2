#include "LanguageDocument.h"

#include "TextStep.h"

#include <memory>

LanguageDocument::LanguageDocument(StringGridModel &table) : m_table(table), m_opened(table.texts())
{
}

LanguageDocument::~LanguageDocument() = default;

bool LanguageDocument::isModified() const
{
    return m_touched || m_history.index() != m_cleanIndex;
}

bool LanguageDocument::isEdited(int row) const
{
    const std::optional<QString> opened = openedText(row);
    return opened && *opened != m_table.cell(StringTable::TextColumn, row);
}

std::optional<QString> LanguageDocument::openedText(int row) const
{
    if (row < StringGridModel::FixedRowCount || static_cast<size_t>(row) >= m_opened.size())
        return std::nullopt;
    return m_opened[static_cast<size_t>(row)];
}

void LanguageDocument::restart()
{
    m_history.clear();
    m_cleanIndex = 0;
    m_touched = false;
    endTypingStep();
    // The table's texts now are those every later change is told from; they share
    // their data with the table until a change copies a part of it.
    m_opened = m_table.texts();
}

void LanguageDocument::layOut(const QString &directory, const IndexFile &index, const TableHeaders &headers)
{
    LayOutStringTable(m_table, index, headers);
    m_directory = directory;
    m_languageShown.clear();
    restart();
    emit changed();
}

void LanguageDocument::open(const QString &name, const std::function<void(StringTable &table)> &read)
{
    read(m_table);
    m_openedName = name;
    m_languageShown = name;
    restart();
    emit opened();
    emit changed();
}

void LanguageDocument::changeText(int row, const QString &text, StepKind kind)
{
    if (text == m_table.cell(StringTable::TextColumn, row))
        return;
    // Another kind of change ends the keys typed before it.
    const std::optional<quint64> typing = kind == StepKind::Typing ? std::optional(m_typingStep) : std::nullopt;
    if (!typing)
        endTypingStep();
    push(std::make_unique<TextStep>(m_table, std::vector<RowText>{{row, text}}, StepName(kind, row), typing));
}

void LanguageDocument::changeTexts(std::vector<RowText> texts, const QString &name)
{
    if (texts.empty())
        return;
    endTypingStep();
    push(std::make_unique<TextStep>(m_table, std::move(texts), name));
}

void LanguageDocument::changeTexts(const std::vector<int> &rows, StringTable::Column texts, const QString &name)
{
    if (rows.empty())
        return;
    endTypingStep();
    push(std::make_unique<TextStep>(m_table, rows, std::move(texts), name));
}

void LanguageDocument::push(std::unique_ptr<TextStep> step)
{
    // The history takes the step only once it has been done: a row outside the table
    // raises before anything changed.
    const bool givesUpSaved = m_cleanIndex > m_history.index();
    m_history.push(step.get());
    step.release();
    // The steps after this place are given up, and with them a saved state among them.
    if (givesUpSaved)
        m_cleanIndex = -1;
    historyMoved();
    // The step that took the change, or the typing it joined.
    emit textsChanged(static_cast<const TextStep *>(m_history.command(m_history.index() - 1))->spans());
}

void LanguageDocument::touch()
{
    m_touched = true;
    emit changed();
}

void LanguageDocument::endTypingStep()
{
    ++m_typingStep;
}

void LanguageDocument::undo()
{
    if (!m_history.canUndo())
        return;
    const auto *step = static_cast<const TextStep *>(m_history.command(m_history.index() - 1));
    m_history.undo();
    endTypingStep();
    historyMoved();
    emit textsChanged(step->spans());
    emit stepShown(step->firstRow());
}

void LanguageDocument::redo()
{
    if (!m_history.canRedo())
        return;
    const auto *step = static_cast<const TextStep *>(m_history.command(m_history.index()));
    m_history.redo();
    endTypingStep();
    historyMoved();
    emit textsChanged(step->spans());
    emit stepShown(step->firstRow());
}

qsizetype LanguageDocument::historyBytes() const
{
    qsizetype bytes = 0;
    for (int index = 0; index < m_history.count(); ++index)
        bytes += static_cast<const TextStep *>(m_history.command(index))->bytes();
    return bytes;
}

void LanguageDocument::markSaved(int index)
{
    m_cleanIndex = index;
    historyMoved();
}

void LanguageDocument::historyMoved()
{
    if (m_history.index() == m_cleanIndex) {
        m_touched = false;
        // The history's own saved place keeps the keys typed next from joining the
        // step that led here, which would change the saved texts.
        m_history.setClean();
    } else if (m_history.isClean()) {
        m_history.resetClean();
    }
    emit changed();
}
