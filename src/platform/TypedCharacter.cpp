/*
 * Sorts key presses into commands of the window, line breaks and typed characters. The functions
 * that name keys are the one source for the tests beside them, and typedCharacter asks those tests
 * first, so a key claimed as a command never also types.
 */
#include "TypedCharacter.h"

#include <QKeyEvent>

bool isShortcut(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+Alt is left out because AltGr can arrive as that pair, and its text must still be
    // typed.
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !event.text().isEmpty();
}

QKeySequence UndoKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Z);
}

QList<QKeySequence> RedoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

bool isHistoryKey(const QKeyEvent &event)
{
    // The whole combination has to match, modifiers included: Ctrl+Shift+Y is no history key, and
    // typedCharacter gives 25 for it.
    const QKeySequence pressed(event.keyCombination());
    return pressed == UndoKey() || RedoKeys().contains(pressed);
}

QKeySequence SearchBoxKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_F);
}

QKeySequence FindReplaceKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

bool isFindKey(const QKeyEvent &event)
{
    const QKeySequence pressed(event.keyCombination());
    return pressed == SearchBoxKey() || pressed == FindReplaceKey();
}

QKeySequence SuggestionsKey()
{
    return QKeySequence(Qt::CTRL | Qt::Key_Space);
}

bool isWindowCommandKey(const QKeyEvent &event)
{
    return isHistoryKey(event) || isFindKey(event) || QKeySequence(event.keyCombination()) == SuggestionsKey();
}

bool isLineBreakKey(const QKeyEvent &event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // The keypad's Enter carries the keypad as a modifier of its own.
    return enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

std::optional<char32_t> typedCharacter(const QKeyEvent &event)
{
    // Must come before the rest: Ctrl+Z would otherwise give 26, and Shift+Enter the character of
    // Enter.
    if (isShortcut(event) || isWindowCommandKey(event) || isLineBreakKey(event))
        return std::nullopt;
    const int key = event.key();
    // These keys give their character whatever text the event carries. Qt reports Shift+Tab as
    // Backtab.
    switch (key) {
    case Qt::Key_Backspace:
        return U'\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return U'\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Escape:
        return U'\x1B';
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+C gives 3. With Alt held as well, the key falls through to its text.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return char32_t(key - Qt::Key_A + 1);

    // UCS-4 joins a surrogate pair into one character. Of a longer text only the first character
    // counts.
    const QList<uint> text = event.text().toUcs4();
    if (text.isEmpty() || text.first() < 0x20 || text.first() == 0x7F)
        return std::nullopt;
    return char32_t(text.first());
}
