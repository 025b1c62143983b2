#pragma once

// How the user changed a text in the grid's in-place editor: keys (characters,
// Backspace, Delete, a cut, an input method's text), text that arrived whole, or a
// line break put in at the caret.
enum class TextEditKind { Typing, Paste, Drop, LineBreak };
