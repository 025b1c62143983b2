#pragma once

// The options of find and replace, kept in a section of their own ([Replace] of
// SETTINGS.ini): read when the dialog is first opened, each written the moment the
// user changes it. Without them the dialog ignores letter case, matches inside words,
// takes the find text as it is and looks at every row.
struct ReplaceSettings
{
    bool matchCase = false;         // Match_case: 1 turns it on
    bool wholeWords = false;        // Whole_words: 1 turns it on
    bool regularExpression = false; // Regular_expression: 1 turns it on
    bool rowsShown = false;         // Scope: shown looks only at the rows a filter shows; anything else at all
};

// One of the options of find and replace, to be written on its own.
enum class ReplaceSetting { MatchCase, WholeWords, RegularExpression, Scope };
