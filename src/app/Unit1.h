#pragma once

#include "BackgroundWork.h"
#include "DocumentJournal.h"
#include "EditorSettings.h"
#include "EditorTexts.h"
#include "LanguageDocument.h"
#include "LanguageFile.h"
#include "SettingsDialogHost.h"
#include "TranslationAids.h"
#include "WindowMemory.h"
#include "ui_Form1.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class FindReplaceDialog;
class QAction;
class QMenu;
class QTimer;
class SuggestionList;

// The application title while no file is open.
inline constexpr QStringView ApplicationTitle = u"KORVEX v1.0";

// Where the feedback link writes to.
inline constexpr QStringView FeedbackAddress = u"feedback@korvex.example";

// The main window: the work directory, the language files, the string grid and the
// search; also the program's exception handler and its close sequence.
class TForm1 : public QWidget, public Ui::TForm1, public SettingsDialogHost
{
    Q_OBJECT

public:
    explicit TForm1(SettingsStore &settings, QWidget *parent = nullptr);
    ~TForm1() override;

    // The key of the caption's scrambling.
    int Tag = 473912;

    QTimer *tmr1;
    QTimer *tmr2;

    // The commands of the grid's context menu; those with a key work wherever the
    // strings group has the focus.
    QAction *actUndo;            // Ctrl+Z
    QAction *actRedo;            // Ctrl+Y, Ctrl+Shift+Z
    QAction *actNextProblem;     // F8
    QAction *actPreviousProblem; // Shift+F8
    QAction *actGoToItem;        // Ctrl+G
    QAction *actRevertText;
    QAction *actShowRoomLeft;
    QAction *actSoftTypingLimit;
    QAction *actSuggestions; // Ctrl+Space
    // Commands of the whole window.
    QAction *actFindReplace; // Ctrl+H
    QAction *actSearchBox;   // Ctrl+F

    // Shows the error and asks the main window to close.
    void MyException(QObject *Sender, const std::exception &E);
    void FormCloseQuery(bool &CanClose);

    SettingsTargets settingsTargets() override;
    SettingsStore &settingsStore() override;
    const QAbstractButton &settingsButton() const override;
    QTimer &interfaceTextsTimer() override;

    TranslationAids &translationAids() { return *m_aids; }
    // The open language: its texts and their history.
    LanguageDocument &document() { return *m_document; }
    const DocumentJournal &journal() const { return *m_journal; }
    // Find and replace: null until Ctrl+H first opens it.
    FindReplaceDialog *findReplaceDialog() const { return m_findReplace.get(); }
    WindowMemory &windowMemory() { return *m_windowMemory; }
    // The list of suggestions: null until Ctrl+Space first opens it.
    SuggestionList *suggestionList() const { return m_suggestionList; }

public slots:
    void tmr1Timer();
    void tmr2Timer();
    void btn1Click();
    void cbb1Change();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void lbl3Click();
    void tntstrngrd1DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect);
    void tntdt1MouseDown();
    void tntdt1Change();
    void btn6Click();
    void btn7Click();
    // Refuses, with the tone, every character but backspace once the current text
    // fills its slot; marks the work as modified either way.
    void tntstrngrd1KeyPress(char32_t &Key);
    // Cuts text that is pasted or dropped into the grid to the room left in the slot,
    // at a character boundary, with the tone when anything was cut.
    void tntstrngrd1InsertText(QString &Text, int Replaced);
    // Shift+Enter in the editor: a line break at the caret, as the line-break button's
    // rule allows.
    void tntstrngrd1LineBreakKey(bool &Allowed);
    // Every change the user makes in the grid's editor is a step of the document's
    // history, also one that no character key made (Delete, the editor's context menu).
    void tntstrngrd1SetEditText(int ACol, int ARow, const QString &Value, TextEditKind Kind);
    // The grid's context menu: the reference language, the rows shown, and the
    // translation aids' commands.
    void tntstrngrd1ContextPopup(QMenu &Menu);
    // Shows the language file `Name` of the pack as the reference, and remembers it;
    // an empty name, or a file that cannot be read, shows none.
    void ReferenceLanguageSelect(const QString &Name);
    // Shows only the rows that `Filter` keeps; refused with the tone when it keeps none.
    void RowFilterSelect(RowFilter Filter);
    void actUndoExecute();
    void actRedoExecute();
    void actNextProblemExecute();
    void actPreviousProblemExecute();
    void actGoToItemExecute();
    void actRevertTextExecute();
    void actShowRoomLeftExecute();
    // Typing and pasting go past the slots, or stop at them as the typing rule says.
    void actSoftTypingLimitExecute();
    // Opens find and replace beside the window, Find holding the search box's text.
    void actFindReplaceExecute();
    // The keyboard to the search box, its text selected.
    void actSearchBoxExecute();
    // Ctrl+Space: the translation memory's suggestions for the current text, in a list
    // just below its cell; refused with the tone without a reference.
    void actSuggestionsExecute();
    // Asks whether to fill the texts that the memory has exact matches for, and fills
    // them as one step.
    void actFillFromMemoryExecute();
    // Adds a pack's directory, or a TMX file, to the sources of the memory.
    void actAddMemoryPackExecute();
    void actAddMemoryTmxExecute();
    void RemoveMemorySource(const QString &Source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    // Whether a line break goes into the text of `Row`; the tone when it does not.
    bool LineBreakFits(int Row) const;
    // The message dialog of the error handler: OK only, no icon, the application title.
    void ShowMessageDialog(const QString &text);
    void ShowApplicationError(const std::exception &E);
    // The one place where the window follows the document: Modified, OpenedFileName,
    // the application title, the window's title and the names of Undo and Redo.
    void ShowDocumentState();
    // Window lists of this desktop show the window's title, not the icon name that
    // carries the application title: while a language is open the title shows both.
    void ShowWindowTitle();
    // An undo or a redo changed `row`: it becomes the current row, in view, its text in
    // the editor with the caret at its end.
    void ShowStep(int row);
    // The search's hits, after an undo or a redo, are the rows that hold the search text
    // now; the current hit stays where it was while it is one.
    void FollowSearchHits();
    enum class SaveOutcome {
        Saved,
        Declined, // the user would not overwrite the file, or not have texts cut
        Failed,   // told to the user; the window, the table and Modified stay as they were
    };
    // Saves the open language. Its texts as they stand now are encoded and written on a
    // thread of their own while the window goes on taking keys and clicks; it returns
    // once the file is written. One save at a time: a second one waits for the first.
    SaveOutcome SaveLanguage();
    // Nothing longer than its slot is written unasked: whether the user lets SAVE cut
    // the texts of `items`, which it names.
    bool AgreeToCutTexts(const std::vector<qint32> &items);
    // Cuts the texts of `items`, as the snapshot holds them, at their slots.
    void CutToTheirSlots(const std::vector<qint32> &items, const LanguageSnapshot &snapshot);
    struct SaveJob;
    // Runs `work`, the encoding and the writing of a save, on a thread of its own, and
    // waits for it with the window at work; false when it failed.
    bool RunSave(std::function<void()> work, const std::shared_ptr<SaveJob> &job, int index);
    // What a save leaves once its work is done: the failure told, or, when the file was
    // written, the texts of the history's `index`, where the save took them, saved.
    void SaveFinished(const BackgroundWork &save, const SaveJob &job, int index);
    // Asks whether the texts a journal of an earlier run holds are to be put back.
    void OfferRecovery(const DocumentJournal::Recovery &recovery);
    // The file OPEN reads for the language `name`: the pack's own, or the save of it
    // that holds other bytes, when the user would go on with that work; nothing when the
    // user cancels.
    std::optional<QString> LanguageFileToOpen(const QString &name);
    // Waits, with the window at work, for a save that is still writing, so that what
    // follows sees the state it leaves.
    void WaitForRunningSave();
    // Asks about unsaved edits when there are any; false when the action that asks
    // is to be abandoned: the user cancelled, or declined the save that Yes began. A
    // save that fails, or that leaves changes made meanwhile, asks again.
    bool AskToSaveChanges();
    void RunSearch();
    // Makes the selected hit's row the grid's current row and shows its position.
    void ShowCurrentHit();
    // Next or Prev at the end of the hits; the keyboard stays with the grid.
    void DisableStepButton(QPushButton &button);
    void CreateGridActions();
    void CreateFindActions();
    void CreateMemoryActions();
    // The context menu's entries of the translation memory.
    void AddMemoryMenu(QMenu &Menu);
    void AddSuggestionsMenu(QMenu &menu, int row);
    // Puts `suggestion` into the text of `row` as one step; one that would not fit its
    // slot is refused with the tone.
    void ApplySuggestion(int row, const MemorySuggestion &suggestion);
    // Keeps `sources` in the settings and reads them; a failure to keep them is told.
    void UseMemorySources(QStringList sources);
    // What Fill from memory asks before it does what `plan` says.
    static QString FillQuestion(const FillPlan &plan);
    // Names the commands of the grid's context menu that keep one name; Undo and Redo
    // name their step, which ShowDocumentState does.
    void NameGridActions();
    // Shows `texts` and Qt's own texts in their locale wherever the window shows them.
    void ApplyEditorTexts(EditorTexts texts);
    // The reference remembered in the settings, when the pack has that file and it is
    // not the language `opened`.
    std::optional<QString> RememberedReference(const QString &opened) const;
    // Reads the pack's language file `name` as the reference; when it cannot be read
    // the reason is told and none is shown.
    void ShowReference(const QString &name);
    // Shows what reading the reference `name` gave, as ShowReference does.
    void ShowReadReference(const QString &name, ReferenceRead read);
    // The pack's language files that can be the reference: all but `opened`.
    QStringList ReferenceCandidates(const QString &opened) const;
    // Makes `row` the current row, in view; a hidden row shows every row first.
    void MakeRowCurrent(int row);
    void StepToProblem(int step);
    // Writes one of the editor's own settings; a failure is told and changes nothing else.
    void StoreEditorSetting(EditorSetting setting);

    SettingsStore &m_settings;
    bool m_shownBefore = false;
    std::shared_ptr<BackgroundWork> m_runningSave;
    EditorSettings m_editorSettings;
    std::unique_ptr<LanguageDocument> m_document;
    std::unique_ptr<DocumentJournal> m_journal;
    std::unique_ptr<TranslationAids> m_aids;
    std::unique_ptr<WindowMemory> m_windowMemory;
    SuggestionList *m_suggestionList = nullptr;
    // What the list shows, for the text of which row.
    std::vector<MemorySuggestion> m_suggestions;
    int m_suggestionsRow = -1;
    std::unique_ptr<FindReplaceDialog> m_findReplace;
    // The application title while the work is not modified: what OPEN, SAVE or a new
    // directory last made it.
    QString m_cleanTitle;
    // The main window's caption: the design's until the start sets the stored one.
    QString m_caption;
};

// The state the main window's handlers share.
extern qint32 ItemCount;
extern bool Modified;
extern QString OpenedFileName;
extern QString InterfaceLanguageName;

// The message texts, from the interface texts; empty until they are first applied.
extern QString STR1, STR2, STR3, STR4, STR5, STR6, STR7, STR8, STR9, STR10, STR11, STR12, STR13, STR14, STR15;
// STR1 to STR15 in their order.
extern const std::array<QString *, 15> MessageTexts;
// The message text of an interface text's key ("STR7"); null for any other key.
QString *MessageText(QLatin1StringView key);

// Puts the shared state back as a fresh program starts with it; the tests begin
// every case from there.
void ResetModuleState();

// The short tone with which the editor refuses a key or a command.
void RefusalTone();

// Sounds a tone of `Frequency` hertz for `Duration` milliseconds and returns when it
// has finished; 18 Hz or less sounds nothing.
void Sound(quint32 Frequency, quint32 Duration);
