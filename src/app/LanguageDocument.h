#pragma once

#include "IndexFile.h"
#include "SharedTexts.h"
#include "StringGridModel.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a step of the history did to a text, which names it in the menu.
enum class StepKind { Typing, Paste, Drop, LineBreak, Revert, Replace, Suggestion };

// The open language as one document: its texts (the table the grid shows), the pack's
// directory, the file opened, the texts as they were opened, the history of every
// change, and whether the work is modified. Every change of a text takes one road,
// changeText or changeTexts, and becomes a step of the history that undo takes back;
// nothing else writes a text. The window shows what the document says (its title,
// `Modified`); the grid, the search, the aids and the codec read the table.
class LanguageDocument : public QObject
{
    Q_OBJECT

public:
    explicit LanguageDocument(StringGridModel &table);
    ~LanguageDocument() override;

    const StringGridModel &table() const { return m_table; }
    // The work directory, as the folder browser gave it.
    const QString &directory() const { return m_directory; }
    // The language file last opened, under whose name SAVE writes; it stays when
    // another pack is chosen.
    const QString &openedName() const { return m_openedName; }
    // The language whose texts the table holds; empty for a new layout.
    const QString &languageShown() const { return m_languageShown; }

    // The texts differ from the file's, or a key was typed since it was opened or saved.
    bool isModified() const;
    // Whether the text of `row` is another than the one opened.
    bool isEdited(int row) const;
    // The text of `row` as the language was opened.
    std::optional<QString> openedText(int row) const;

    // A new pack: `index` laid out under `headers`, every text empty. Nothing is left
    // to undo, and nothing unsaved.
    void layOut(const QString &directory, const IndexFile &index, const TableHeaders &headers);
    // The texts that `read` gives the table are those of the language file `name` as
    // opened: nothing to undo, nothing unsaved. When `read` raises, the document stays
    // as it was, as the table does.
    void open(const QString &name, const std::function<void(StringTable &table)> &read);

    // The user changed the text of `row`, in the way `kind` says: one step of the
    // history, except that keys typed into one cell join the step they began.
    void changeText(int row, const QString &text, StepKind kind);
    // Many rows changed at once, as one step named `name` ("replace all").
    void changeTexts(std::vector<RowText> texts, const QString &name);
    // The same for `rows` in ascending order and their new `texts`, as a fill plans them:
    // a million rows change without a text being gathered again.
    void changeTexts(const std::vector<int> &rows, StringTable::Column texts, const QString &name);
    // A key was typed into a text: the work counts as modified even where it changed
    // no text (a key refused with the tone, Enter, Escape).
    void touch();
    // The keys typed from now on are a step of their own: the current cell has changed.
    void endTypingStep();

    const QUndoStack &history() const { return m_history; }
    // Each makes the history's step undone or done again; stepShown names its row.
    void undo();
    void redo();

    // The memory the history holds of the texts of its steps.
    qsizetype historyBytes() const;

    // Where the history stands: a SAVE notes it when it takes the texts.
    int historyIndex() const { return m_history.index(); }
    // The texts the history had at `index` are those of a file now.
    void markSaved(int index);

signals:
    // The texts, their history or whether the work is modified may have changed.
    void changed();
    // A language's texts have been opened into the table.
    void opened();
    // An undo or a redo changed `row`, the first row of its step.
    void stepShown(int row);
    // The texts of the rows of `spans` have changed: a step done, undone or done again.
    void textsChanged(const std::vector<RowSpan> &spans);

private:
    void push(std::unique_ptr<class TextStep> step);
    // What the window shows follows the history's place: back at the saved one, the
    // work is as saved again.
    void historyMoved();
    void restart();

    StringGridModel &m_table;
    QUndoStack m_history;
    SharedTexts m_opened;
    QString m_directory;
    QString m_openedName;
    QString m_languageShown;
    // The history's index whose texts are those of a file; -1 when no longer reachable.
    int m_cleanIndex = 0;
    bool m_touched = false;
    // Keys typed join the step before only within one of these.
    quint64 m_typingStep = 0;
};
