#include "TextStep.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only typing merges; QUndoStack merges the steps of one id.
constexpr int TypingId = 1;

} // namespace

QString StepName(StepKind kind, int row)
{
    switch (kind) {
    case StepKind::Typing:
        return u"typing in item %1"_s.arg(row);
    case StepKind::Paste:
        return u"paste in item %1"_s.arg(row);
    case StepKind::Drop:
        return u"drop in item %1"_s.arg(row);
    case StepKind::LineBreak:
        return u"line break in item %1"_s.arg(row);
    case StepKind::Revert:
        return u"revert of item %1"_s.arg(row);
    }
    return {};
}

TextStep::TextStep(StringGridModel &table, std::vector<RowText> texts, const QString &name,
                   std::optional<quint64> typingStep)
    : QUndoCommand(name), m_table(table), m_texts(std::move(texts)), m_typingStep(typingStep)
{
}

void TextStep::redo()
{
    exchange();
}

void TextStep::undo()
{
    exchange();
}

void TextStep::exchange()
{
    m_table.exchangeTexts(m_texts);
}

int TextStep::id() const
{
    return m_typingStep ? TypingId : -1;
}

bool TextStep::mergeWith(const QUndoCommand *other)
{
    // The step keeps the text it replaced first; the one that came between goes.
    const auto *next = static_cast<const TextStep *>(other);
    return next->m_typingStep == m_typingStep && next->m_texts[0].row == m_texts[0].row;
}

int TextStep::firstRow() const
{
    const auto first = std::min_element(m_texts.begin(), m_texts.end(),
                                        [](const RowText &a, const RowText &b) { return a.row < b.row; });
    return first == m_texts.end() ? 0 : first->row;
}
