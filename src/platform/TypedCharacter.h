#pragma once

#include <QKeySequence>

#include <optional>

class QKeyEvent;

// The character a key press types, as the desktop the editor was designed on
// delivers it: Ctrl with a letter A…Z gives 1…26, Backspace 8, Tab and Backtab 9,
// Enter 13, Escape 27, any other key its text. Taken from the key and its
// modifiers, since a synthesised Ctrl+C carries the text "c". Keys that type
// nothing (arrows, Delete, function keys) give none, and so do shortcuts.
std::optional<char32_t> typedCharacter(const QKeyEvent &event);

// Alt with a key that has a text, without Ctrl (Ctrl+Alt is the key for a third
// level of some keyboards): a shortcut of the window, never a character.
bool isShortcut(const QKeyEvent &event);

// The keys of the window's undo and redo: Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z.
QKeySequence UndoKey();
QList<QKeySequence> RedoKeys();
// One of them: a command of the window, never a character, whatever the room left.
bool isHistoryKey(const QKeyEvent &event);

// Ctrl+F, to the window's search box, and Ctrl+H, find and replace: commands of the
// window, never characters. On the desktop the editor was designed on Ctrl+H typed the
// character of Backspace; the Backspace key itself still does.
QKeySequence SearchBoxKey();
QKeySequence FindReplaceKey();
bool isFindKey(const QKeyEvent &event);

// Ctrl+Space, the suggestions of the translation memory for the current text: a command
// of the window, never the blank it would type.
QKeySequence SuggestionsKey();

// A key that the window takes as a command wherever the keyboard is: one of the above.
bool isWindowCommandKey(const QKeyEvent &event);

// Shift+Enter: a line break at the caret, as the window's rule for line breaks allows;
// never a character.
bool isLineBreakKey(const QKeyEvent &event);
