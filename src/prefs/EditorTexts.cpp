/*
 * Holds the wording of the editor's own features and the one set of it that the program shows. A
 * constant table pairs each text with its key and English default; a new EditorTexts starts from
 * those defaults, and ReadEditorTexts replaces them with what a language file gives.
 * ReadEditorLanguage does the same for a name within a folder, once the name has passed a check.
 * Reading changes nothing on show: the result has to be passed to ShowEditorTexts, after which
 * EditorString finds it through ShownEditorTexts.
 */
#include "EditorTexts.h"

#include "IniFile.h"
#include "InterfaceTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using enum EditorText;

// A new text needs an enumerator and a row at the same place. EditorTextCount is taken from
// SettingFailed, so that one has to stay last. A row too many does not compile; a row too few
// leaves a zeroed one at the end, which inOrder rejects. The keys are what language files hold:
// after a key is renamed, files with the old one fall back to English. In Qt an "&" marks the
// shortcut letter, and "%1" is a place for a value: 12, 20 and 8 in UnitsLeft read "12 of 20 units
// used, 8 left".
constexpr std::array<EditorTextDefinition, EditorTextCount> Definitions = {{
    {Undo, "Undo"_L1, "&Undo"_L1},
    {UndoStep, "UndoStep"_L1, "&Undo %1"_L1},
    {Redo, "Redo"_L1, "&Redo"_L1},
    {RedoStep, "RedoStep"_L1, "&Redo %1"_L1},
    {ReferenceLanguage, "ReferenceLanguage"_L1, "R&eference language"_L1},
    {NoReference, "NoReference"_L1, "&None"_L1},
    {ShowRows, "ShowRows"_L1, "&Show"_L1},
    {AllRows, "AllRows"_L1, "&All rows"_L1},
    {RowsWithProblems, "RowsWithProblems"_L1, "Rows with &problems"_L1},
    {RowsWithHints, "RowsWithHints"_L1, "Rows with &hints"_L1},
    {EmptyTexts, "EmptyTexts"_L1, "&Empty texts"_L1},
    {SameAsReference, "SameAsReference"_L1, "&Same as reference"_L1},
    {EditedSinceOpened, "EditedSinceOpened"_L1, "E&dited since opened"_L1},
    {OverTheirSlot, "OverTheirSlot"_L1, "&Over their slot"_L1},
    {RevertText, "RevertText"_L1, "Re&vert this text"_L1},
    {NextProblem, "NextProblem"_L1, "&Next problem"_L1},
    {PreviousProblem, "PreviousProblem"_L1, "&Previous problem"_L1},
    {GoToItem, "GoToItem"_L1, "&Go to item..."_L1},
    {ShowRoomLeft, "ShowRoomLeft"_L1, "Show room &left"_L1},
    {SoftTypingLimit, "SoftTypingLimit"_L1, "So&ft limit while typing"_L1},
    {GoToItemCaption, "GoToItemCaption"_L1, "Go to item"_L1},
    {GoToItemPrompt, "GoToItemPrompt"_L1, "Item number, 1 to %1:"_L1},
    {TypingStep, "TypingStep"_L1, "typing in item %1"_L1},
    {PasteStep, "PasteStep"_L1, "paste in item %1"_L1},
    {DropStep, "DropStep"_L1, "drop in item %1"_L1},
    {LineBreakStep, "LineBreakStep"_L1, "line break in item %1"_L1},
    {RevertStep, "RevertStep"_L1, "revert of item %1"_L1},
    {RecoveryStep, "RecoveryStep"_L1, "recovery of unsaved work"_L1},
    {CutStep, "CutStep"_L1, "cut to the slot"_L1},
    {UnitsLeft, "UnitsLeft"_L1, "%1 of %2 units used, %3 left"_L1},
    {UnitsOver, "UnitsOver"_L1, "%1 of %2 units used, %3 too many"_L1},
    {EditedRow, "EditedRow"_L1, "edited since the language was opened"_L1},
    {Search, "Search"_L1, "Search"_L1},
    {SearchNotFound, "SearchNotFound"_L1, "Search - not found"_L1},
    {SearchHit, "SearchHit"_L1, "Search - %1/%2"_L1},
    {TimeOnDate, "TimeOnDate"_L1, "%1 on %2"_L1},
    {RecoverOneText, "RecoverOneText"_L1,
     "1 text of %1 was changed after the last save, last at %2, and not saved."_L1},
    {RecoverTexts, "RecoverTexts"_L1, "%1 texts of %2 were changed after the last save, last at %3, and not saved."_L1},
    {RecoverFileChanged, "RecoverFileChanged"_L1,
     "%1 has changed since; only the texts the journal holds are put back."_L1},
    {RecoverQuestion, "RecoverQuestion"_L1, "Recover them?"_L1},
    {RecoverCaption, "RecoverCaption"_L1, "Recover unsaved work"_L1},
    {SavedVersionQuestion, "SavedVersionQuestion"_L1,
     "%1 was saved before (%2, %3). Open the saved version, to go on with that work? No opens the pack's original."_L1},
    {SavedVersionCaption, "SavedVersionCaption"_L1, "Open the saved version"_L1},
    {SavedAt, "SavedAt"_L1, "%1, saved at %2"_L1},
    {BackupFailed, "BackupFailed"_L1, "The save it replaces cannot be kept: %1"_L1},
    {BackupQuestion, "BackupQuestion"_L1, "Save all the same?"_L1},
    {BackupCaption, "BackupCaption"_L1, "Overwrite without a backup?"_L1},
    {CutOneText, "CutOneText"_L1, "1 text is longer than its slot: item %1. Shorten it, or let SAVE cut it?"_L1},
    {CutTexts, "CutTexts"_L1, "%1 texts are longer than their slot: items %2. Shorten them, or let SAVE cut them?"_L1},
    {MoreItems, "MoreItems"_L1, "%1 and %2 more"_L1},
    {CutCaption, "CutCaption"_L1, "Longer than the slot"_L1},
    {CutButton, "CutButton"_L1, "&Cut"_L1},
    {JournalFailed, "JournalFailed"_L1, "The recovery journal cannot be written in \"%1\". %2"_L1},
    {ReferenceFailed, "ReferenceFailed"_L1, "The reference language \"%1\" cannot be shown: %2"_L1},
    {FindReplaceCaption, "FindReplaceCaption"_L1, "Find and replace"_L1},
    {FindLabel, "FindLabel"_L1, "&Find:"_L1},
    {ReplaceLabel, "ReplaceLabel"_L1, "Replace &with:"_L1},
    {MatchCase, "MatchCase"_L1, "Match &case"_L1},
    {WholeWords, "WholeWords"_L1, "W&hole words"_L1},
    {RegularExpression, "RegularExpression"_L1, "Regular e&xpression"_L1},
    {SearchReferenceToo, "SearchReferenceToo"_L1, "Search the r&eference too"_L1},
    {ScopeAllRows, "ScopeAllRows"_L1, "A&ll rows"_L1},
    {ScopeRowsShown, "ScopeRowsShown"_L1, "Rows &shown"_L1},
    {FindNext, "FindNext"_L1, "Find &next"_L1},
    {ReplaceButton, "ReplaceButton"_L1, "&Replace"_L1},
    {ReplaceAllButton, "ReplaceAllButton"_L1, "Replace &all"_L1},
    {CloseButton, "CloseButton"_L1, "Close"_L1},
    {ShowThem, "ShowThem"_L1, "Sh&ow them"_L1},
    {ReplaceStep, "ReplaceStep"_L1, "replace in item %1"_L1},
    {ReplaceAllStep, "ReplaceAllStep"_L1, "replace all"_L1},
    {FindNotFound, "FindNotFound"_L1, "Not found."_L1},
    {ReplaceWouldNotFit, "ReplaceWouldNotFit"_L1,
     "The replacement would not fit the slot of item %1: %2 units, slot %3. The text stays as it was."_L1},
    {BadRegularExpression, "BadRegularExpression"_L1, "The regular expression is wrong at character %1: %2"_L1},
    {ReplacedMatches, "ReplacedMatches"_L1, "Replaced %1 matches in %2 texts"_L1},
    {ReplacedMatchesInOneText, "ReplacedMatchesInOneText"_L1, "Replaced %1 matches in 1 text"_L1},
    {ReplacedOneMatch, "ReplacedOneMatch"_L1, "Replaced 1 match in 1 text"_L1},
    {LeftTexts, "LeftTexts"_L1, "%1; %2 texts would not fit their slot and were left: items %3"_L1},
    {LeftOneText, "LeftOneText"_L1, "%1; 1 text would not fit its slot and was left: item %2"_L1},
    {FilledFromMemory, "FilledFromMemory"_L1, "F&illed from memory"_L1},
    {WouldNotFitFromMemory, "WouldNotFitFromMemory"_L1, "&Would not fit from memory"_L1},
    {TranslationMemory, "TranslationMemory"_L1, "Translation &memory"_L1},
    {MemorySuggestions, "MemorySuggestions"_L1, "&Suggestions"_L1},
    {FillFromMemory, "FillFromMemory"_L1, "&Fill from memory..."_L1},
    {AddMemoryPack, "AddMemoryPack"_L1, "Add a &pack..."_L1},
    {AddMemoryTmx, "AddMemoryTmx"_L1, "Add a &TMX file..."_L1},
    {RemoveMemorySource, "RemoveMemorySource"_L1, "&Remove %1"_L1},
    {MemoryNeedsReference, "MemoryNeedsReference"_L1, "Choose a reference language first"_L1},
    {MemoryPackTitle, "MemoryPackTitle"_L1, "Choose a pack for the translation memory"_L1},
    {MemoryTmxTitle, "MemoryTmxTitle"_L1, "Choose a TMX file for the translation memory"_L1},
    {TmxFiles, "TmxFiles"_L1, "TMX files (*.tmx)"_L1},
    {MemoryFailed, "MemoryFailed"_L1, "The translation memory \"%1\" cannot be read: %2"_L1},
    {NoSuggestions, "NoSuggestions"_L1, "No suggestions"_L1},
    {TooLong, "TooLong"_L1, "too long"_L1},
    {SuggestionRoom, "SuggestionRoom"_L1, "%1 of %2"_L1},
    {SuggestionOrigin, "SuggestionOrigin"_L1, "%1, item %2"_L1},
    {SuggestionStep, "SuggestionStep"_L1, "suggestion in item %1"_L1},
    {FillStep, "FillStep"_L1, "fill from memory"_L1},
    {FillCaption, "FillCaption"_L1, "Fill from memory"_L1},
    {FillTexts, "FillTexts"_L1, "Fill %1 texts with exact matches from the memory?"_L1},
    {FillOneText, "FillOneText"_L1, "Fill 1 text with an exact match from the memory?"_L1},
    {FillWouldNotFit, "FillWouldNotFit"_L1, "%1 more have a match that would not fit their slot"_L1},
    {FillOneWouldNotFit, "FillOneWouldNotFit"_L1, "1 more has a match that would not fit its slot"_L1},
    {FillFuzzy, "FillFuzzy"_L1, "%1 only fuzzy matches"_L1},
    {FillOneFuzzy, "FillOneFuzzy"_L1, "1 only a fuzzy match"_L1},
    {FillDiffering, "FillDiffering"_L1, "Also replace texts that differ from the memory"_L1},
    {SettingFailed, "SettingFailed"_L1, "The option cannot be kept: %1"_L1},
}};

// Run by the compiler through the static_assert below, so a misplaced row stops the build instead
// of showing the wrong text.
constexpr bool inOrder()
{
    for (int index = 0; index < EditorTextCount; ++index) {
        // With the rows of Undo and UndoStep exchanged, index 0 would hold UndoStep, whose value
        // is 1, and the check would fail. A missing last row fails as well, because its zeroed
        // text equals Undo and not the last index.
        if (Definitions[static_cast<size_t>(index)].text != EditorText(index))
            return false;
    }
    return true;
}
// The texts are found by their place in the table.
static_assert(inOrder());

// The single set of texts on show, which ShownEditorTexts reads and ShowEditorTexts replaces. As a
// local static it is built at the first call, so it is ready even for a caller that runs while
// other globals are still being constructed.
EditorTexts &shown()
{
    static EditorTexts texts;
    return texts;
}

} // namespace

// A const at namespace scope is private to its file unless it was declared extern before; the
// declaration in the header is what lets other files link to this copy.
const std::array<EditorTextDefinition, EditorTextCount> EditorTextDefinitions = Definitions;

EditorTexts::EditorTexts()
{
    // The slot is picked by the row's enumerator, and the table has a row for every enumerator, so
    // no slot is left unset.
    for (const EditorTextDefinition &definition : Definitions)
        (*this)[definition.text] = definition.defaultText;
}

EditorTexts ReadEditorTexts(const QString &path)
{
    const IniFile file(path);
    const QString section = EditorTextSection;
    EditorTexts texts;
    // The built-in text goes along as the fallback, so a partly translated file gives its own
    // wording where it has the key and English elsewhere.
    for (const EditorTextDefinition &definition : Definitions)
        texts[definition.text] = file.readString(section, definition.key, definition.defaultText);
    // The locale has no row in the table, so the loop does not reach it. Without the key it is
    // empty, as the constructor leaves it.
    texts.qtLocale = file.readString(section, QtLocaleKey, QString());
    return texts;
}

EditorTexts ReadEditorLanguage(const QString &programDirectory, const QString &name)
{
    // A name such as "../other.ini" holds a separator and never becomes a path; the empty braces
    // build the default English texts.
    if (!NamesOneFile(name))
        return {};
    // The two are joined as they stand, so the folder has to end in a separator: "/opt/app/" and
    // "de.ini" give "/opt/app/de.ini".
    return ReadEditorTexts(programDirectory + name);
}

// Gives the shared set itself, not a copy. A caller that keeps this reference, or one from
// EditorString, reads the new wording after the next ShowEditorTexts; to hold on to the old
// wording it has to copy the string.
const EditorTexts &ShownEditorTexts()
{
    return shown();
}

// Taken by value so that a set just read can be moved in without copying its strings. Nothing is
// signalled: a caption already placed on a control keeps its old wording until it is set again.
void ShowEditorTexts(EditorTexts texts)
{
    // Every text and qtLocale are replaced together, so nothing of the previous language remains.
    shown() = std::move(texts);
}
