#pragma once

// How the user changed a text in the grid's in-place editor: keys (characters,
// Backspace, Delete, a cut, an input method's text), or text that arrived whole.
enum class TextEditKind { Typing, Paste, Drop };
