#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// The texts of the editor's own features, which the design's interface texts do not
// name: the grid's context menu, the questions and messages of the later features, the
// tooltips. An interface language file gives them in a section of their own, so that
// the design's keys keep their meaning and a file written for the design alone still
// shows every one of them, in English.
enum class EditorText {
    Undo,
    UndoStep,
    Redo,
    RedoStep,
    ReferenceLanguage,
    NoReference,
    ShowRows,
    AllRows,
    RowsWithProblems,
    RowsWithHints,
    EmptyTexts,
    SameAsReference,
    EditedSinceOpened,
    OverTheirSlot,
    RevertText,
    NextProblem,
    PreviousProblem,
    GoToItem,
    ShowRoomLeft,
    SoftTypingLimit,
    GoToItemCaption,
    GoToItemPrompt,
    TypingStep,
    PasteStep,
    DropStep,
    LineBreakStep,
    RevertStep,
    RecoveryStep,
    CutStep,
    UnitsLeft,
    UnitsOver,
    EditedRow,
    Search,
    SearchNotFound,
    SearchHit,
    TimeOnDate,
    RecoverOneText,
    RecoverTexts,
    RecoverFileChanged,
    RecoverQuestion,
    RecoverCaption,
    SavedVersionQuestion,
    SavedVersionCaption,
    SavedAt,
    BackupFailed,
    BackupQuestion,
    BackupCaption,
    CutOneText,
    CutTexts,
    MoreItems,
    CutCaption,
    CutButton,
    JournalFailed,
    ReferenceFailed,
    FindReplaceCaption,
    FindLabel,
    ReplaceLabel,
    MatchCase,
    WholeWords,
    RegularExpression,
    SearchReferenceToo,
    ScopeAllRows,
    ScopeRowsShown,
    FindNext,
    ReplaceButton,
    ReplaceAllButton,
    CloseButton,
    ShowThem,
    ReplaceStep,
    ReplaceAllStep,
    FindNotFound,
    ReplaceWouldNotFit,
    BadRegularExpression,
    ReplacedMatches,
    ReplacedMatchesInOneText,
    ReplacedOneMatch,
    LeftTexts,
    LeftOneText,
    FilledFromMemory,
    WouldNotFitFromMemory,
    TranslationMemory,
    MemorySuggestions,
    FillFromMemory,
    AddMemoryPack,
    AddMemoryTmx,
    RemoveMemorySource,
    MemoryNeedsReference,
    MemoryPackTitle,
    MemoryTmxTitle,
    TmxFiles,
    MemoryFailed,
    NoSuggestions,
    TooLong,
    SuggestionRoom,
    SuggestionOrigin,
    SuggestionStep,
    FillStep,
    FillCaption,
    FillTexts,
    FillOneText,
    FillWouldNotFit,
    FillOneWouldNotFit,
    FillFuzzy,
    FillOneFuzzy,
    FillDiffering,
    SettingFailed,
};

inline constexpr int EditorTextCount = int(EditorText::SettingFailed) + 1;

struct EditorTextDefinition
{
    EditorText text;
    QLatin1StringView key;
    QLatin1StringView defaultText;
};

// Every editor text, in the order of EditorText.
extern const std::array<EditorTextDefinition, EditorTextCount> EditorTextDefinitions;

// The section of an interface language file that holds the editor texts.
inline constexpr QLatin1StringView EditorTextSection("EDITOR");
// The key of that section that names the locale of Qt's own texts ("ru", "de").
inline constexpr QLatin1StringView QtLocaleKey("Locale");

// One value for every editor text, and the locale of Qt's own texts.
class EditorTexts
{
public:
    // The built-in texts, and no locale: Qt's own texts in English.
    EditorTexts();

    const QString &operator[](EditorText text) const { return m_texts[static_cast<size_t>(text)]; }
    QString &operator[](EditorText text) { return m_texts[static_cast<size_t>(text)]; }

    QString qtLocale;

private:
    std::array<QString, EditorTextCount> m_texts;
};

// The editor texts of the interface language file at `path`, read as ReadInterfaceTexts
// reads the design's: each key of the section EDITOR gives its value, every other
// keeps its built-in text.
EditorTexts ReadEditorTexts(const QString &path);

// The editor texts of the interface language file `name` in `programDirectory`, which
// names one file there as ReadInterfaceLanguage takes it.
EditorTexts ReadEditorLanguage(const QString &programDirectory, const QString &name);

// The editor texts the program shows: the built-in ones until others are shown.
const EditorTexts &ShownEditorTexts();
void ShowEditorTexts(EditorTexts texts);

// One of the texts shown.
inline const QString &EditorString(EditorText text)
{
    return ShownEditorTexts()[text];
}
