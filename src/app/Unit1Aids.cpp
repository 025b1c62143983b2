// The translation aids in the main window: the grid's context menu, the reference
// language, the filter of the rows, the steps from problem to problem, going to an
// item and putting a text back as it was opened.

#include "Unit1.h"

#include "Application.h"
#include "BusyCursor.h"
#include "LanguageFile.h"
#include "RuntimeErrors.h"

#include "TypedCharacter.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of the context menu's submenu of rows: the filter it sets and the text that names it.
struct FilterEntry
{
    RowFilter filter;
    EditorText text;
    // True for a filter that can only be chosen while a reference is shown; the menu greys the
    // entry otherwise.
    bool needsReference;
};

// The submenu lists the entries in this order, so moving a line here moves it in the menu.
constexpr FilterEntry FilterEntries[] = {
    {RowFilter::AllRows, EditorText::AllRows, false},
    {RowFilter::RowsWithProblems, EditorText::RowsWithProblems, true},
    {RowFilter::RowsWithHints, EditorText::RowsWithHints, true},
    {RowFilter::EmptyTexts, EditorText::EmptyTexts, false},
    {RowFilter::SameAsReference, EditorText::SameAsReference, true},
    {RowFilter::EditedSinceOpened, EditorText::EditedSinceOpened, false},
    {RowFilter::OverTheirSlot, EditorText::OverTheirSlot, false},
    {RowFilter::FilledFromMemory, EditorText::FilledFromMemory, true},
    {RowFilter::WouldNotFitFromMemory, EditorText::WouldNotFitFromMemory, true},
};

// Language file names are compared without regard to case, so "German.lng" and "german.LNG" count
// as one file.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Runs in the constructor after m_aids is made, which it reads, and before FormCreate, whose
// ShowDocumentState already names and enables actUndo and actRedo. The stored settings are read
// later still, so the check marks set here are provisional; the context menu sets them again each
// time it opens.
void TForm1::CreateGridActions()
{
    const auto create = [this](EditorText text, const QKeySequence &key, void (TForm1::*slot)()) {
        auto *action = new QAction(EditorString(text), this);
        // Its name follows the interface language (NameGridActions).
        action->setData(int(text));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The keys work wherever the strings group has the focus, and not while it is
        // disabled.
        grp2->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    actUndo = create(EditorText::Undo, UndoKey(), &TForm1::actUndoExecute);
    actRedo = create(EditorText::Redo, RedoKeys().first(), &TForm1::actRedoExecute);
    // The helper gave the action one key; this replaces it with the full list, the first key
    // included.
    actRedo->setShortcuts(RedoKeys());
    actNextProblem = create(EditorText::NextProblem, QKeySequence(Qt::Key_F8), &TForm1::actNextProblemExecute);
    actPreviousProblem =
        create(EditorText::PreviousProblem, QKeySequence(Qt::SHIFT | Qt::Key_F8), &TForm1::actPreviousProblemExecute);
    actGoToItem = create(EditorText::GoToItem, QKeySequence(Qt::CTRL | Qt::Key_G), &TForm1::actGoToItemExecute);
    actRevertText = create(EditorText::RevertText, QKeySequence(), &TForm1::actRevertTextExecute);
    actShowRoomLeft = create(EditorText::ShowRoomLeft, QKeySequence(), &TForm1::actShowRoomLeftExecute);
    actShowRoomLeft->setCheckable(true);
    actShowRoomLeft->setChecked(m_aids->showsRoomLeft());
    // Made without the helper, so it is not added to grp2 and has no key: it is reached through
    // the context menu.
    actSoftTypingLimit = new QAction(EditorString(EditorText::SoftTypingLimit), this);
    actSoftTypingLimit->setData(int(EditorText::SoftTypingLimit));
    actSoftTypingLimit->setCheckable(true);
    connect(actSoftTypingLimit, &QAction::triggered, this, &TForm1::actSoftTypingLimitExecute);
}

// Builds its submenus anew at each opening, so check marks and greyed entries show the state of
// that moment. The permanent actions are only lent to the menu; they belong to the window and
// outlive it.
void TForm1::tntstrngrd1ContextPopup(QMenu &Menu)
{
    // Undo and redo come first, before the editor's own entries.
    const QList<QAction *> own = Menu.actions();
    // With a null position insertActions and insertSeparator append, so an empty menu needs no
    // case of its own.
    QAction *before = own.isEmpty() ? nullptr : own.first();
    Menu.insertActions(before, {actUndo, actRedo});
    Menu.insertSeparator(before);
    if (!own.isEmpty())
        Menu.addSeparator();

    QMenu *references = Menu.addMenu(EditorString(EditorText::ReferenceLanguage));
    // The group is exclusive, so one reference is checked at a time; as a child of the submenu it
    // goes when the submenu does.
    auto *referenceGroup = new QActionGroup(references);
    const auto addReference = [&](const QString &text, const QString &name, bool shown) {
        QAction *action = references->addAction(text);
        action->setCheckable(true);
        action->setChecked(shown);
        referenceGroup->addAction(action);
        // The name is captured by value because the action is triggered after this function's loop
        // variable is gone.
        connect(action, &QAction::triggered, this, [this, name] { ReferenceLanguageSelect(name); });
    };
    // An empty name stands for no reference; ReferenceLanguageSelect clears the reference when it
    // gets one.
    addReference(EditorString(EditorText::NoReference), QString(), !m_aids->hasReference());
    for (const QString &name : ReferenceCandidates(m_document->languageShown()))
        addReference(name, name, m_aids->hasReference() && m_aids->referenceName() == name);

    QMenu *rows = Menu.addMenu(EditorString(EditorText::ShowRows));
    auto *rowGroup = new QActionGroup(rows);
    for (const FilterEntry &entry : FilterEntries) {
        QAction *action = rows->addAction(EditorString(entry.text));
        action->setCheckable(true);
        action->setChecked(m_aids->filter() == entry.filter);
        // Without a reference, EmptyTexts stays enabled while SameAsReference is greyed.
        action->setEnabled(!entry.needsReference || m_aids->hasReference());
        rowGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, filter = entry.filter] { RowFilterSelect(filter); });
    }
    AddMemoryMenu(Menu);

    actRevertText->setEnabled(m_aids->isEdited(tntstrngrd1->Row()));
    Menu.addAction(actRevertText);
    Menu.addSeparator();
    Menu.addAction(actNextProblem);
    Menu.addAction(actPreviousProblem);
    Menu.addAction(actGoToItem);
    Menu.addSeparator();
    // setChecked does not emit triggered, so bringing the mark up to date neither runs the handler
    // nor writes the settings.
    actShowRoomLeft->setChecked(m_aids->showsRoomLeft());
    Menu.addAction(actShowRoomLeft);
    actSoftTypingLimit->setChecked(m_editorSettings.softTypingLimit);
    Menu.addAction(actSoftTypingLimit);
}

QStringList TForm1::ReferenceCandidates(const QString &opened) const
{
    QStringList names;
    for (int item = 0; item < cbb1->count(); ++item) {
        const QString name = cbb1->itemText(item);
        if (!sameName(name, opened))
            names.append(name);
    }
    return names;
}

void TForm1::ReferenceLanguageSelect(const QString &Name)
{
    if (Name.isEmpty())
        m_aids->clearReference();
    else
        ShowReference(Name);
    // What is remembered is what is shown: a reference that cannot be read is none.
    const QString shown = m_aids->hasReference() ? m_aids->referenceName() : QString();
    // After a failed read this is empty, so the earlier remembered name is replaced as well and
    // the next start does not try it.
    m_editorSettings.referenceLanguage = shown;
    StoreEditorSetting(EditorSetting::ReferenceLanguage);
}

// Returns the name as the pack's list spells it, not as the settings do: with "german.lng"
// remembered and "German.lng" listed, the result is "German.lng". The context menu compares names
// exactly, so its check mark depends on this spelling.
std::optional<QString> TForm1::RememberedReference(const QString &opened) const
{
    const QString remembered = m_editorSettings.referenceLanguage;
    if (remembered.isEmpty())
        return std::nullopt;
    // Only a language file of this pack is read, whatever the settings file says.
    for (const QString &name : ReferenceCandidates(opened)) {
        if (sameName(name, remembered))
            return name;
    }
    return std::nullopt;
}

// Reading and showing are separate steps: a failure is carried in the ReferenceRead and is told by
// ShowReadReference, not here.
void TForm1::ShowReference(const QString &name)
{
    const BusyCursor busy;
    ReferenceRead read;
    try {
        read.texts = ReadLanguageTexts(m_document->table(), ItemCount, m_document->directory() + u'/' + name);
    } catch (...) {
        read.failure = std::current_exception();
    }
    ShowReadReference(name, std::move(read));
}

void TForm1::ShowReadReference(const QString &name, ReferenceRead read)
{
    try {
        // Rethrown inside the try so that a failed read and a failure of setReference end in the
        // same handler, which drops the reference before telling the reason.
        if (read.failure)
            std::rethrow_exception(read.failure);
        m_aids->setReference(name, std::move(read.texts));
    } catch (const std::exception &error) {
        m_aids->clearReference();
        ShowMessageDialog(EditorString(EditorText::ReferenceFailed).arg(name, ExceptionMessage(error)));
    }
}

void TForm1::RowFilterSelect(RowFilter Filter)
{
    const BusyCursor busy;
    // The matches that would not fit are those of the texts as they are now.
    if (Filter == RowFilter::WouldNotFitFromMemory)
        m_aids->setWouldNotFitFromMemory(m_windowMemory->planFill(FillScope::EveryExactMatch).wouldNotFitRows);
    if (!m_aids->setFilter(Filter))
        RefusalTone();
    // The current cell may have moved to a row still shown: the keyboard goes with it.
    tntstrngrd1->focusCurrentCell();
}

void TForm1::actNextProblemExecute()
{
    StepToProblem(1);
}

void TForm1::actPreviousProblemExecute()
{
    StepToProblem(-1);
}

// A step of 1 searches down from the current row and -1 up; when no row is found the current row
// stays and the tone sounds.
void TForm1::StepToProblem(int step)
{
    const std::optional<int> row = m_aids->rowWithFindingFrom(tntstrngrd1->Row(), step);
    if (!row) {
        RefusalTone();
        return;
    }
    MakeRowCurrent(*row);
}

void TForm1::actGoToItemExecute()
{
    // Row 0 is not an item, so row numbers serve as item numbers: 251 rows give items 1 to 250. A
    // table with one row or none gives a last item below 1 and is refused, which also keeps the
    // bounds of std::clamp below in order.
    const int last = m_document->table().rowCount() - 1;
    if (last < 1) {
        RefusalTone();
        return;
    }
    const std::optional<int> item = Application::instance()->prompts().askNumber(
        this, EditorString(EditorText::GoToItemCaption), EditorString(EditorText::GoToItemPrompt).arg(last), 1, last,
        std::clamp(tntstrngrd1->Row(), 1, last));
    if (item)
        MakeRowCurrent(*item);
}

void TForm1::MakeRowCurrent(int row)
{
    // The filter is lifted before the row is selected and scrolled to, since a hidden row cannot
    // be brought into view.
    if (tntstrngrd1->isRowHidden(row))
        m_aids->setFilter(RowFilter::AllRows);
    const QModelIndex index = tntstrngrd1->model()->index(row, StringTable::TextColumn);
    tntstrngrd1->setCurrentIndex(index);
    tntstrngrd1->scrollTo(index);
    tntstrngrd1->focusCurrentCell();
}

void TForm1::actRevertTextExecute()
{
    const int row = tntstrngrd1->Row();
    // Checked again here, as the menu's greying may be out of date; it also guards the
    // dereferencing of openedText below.
    if (!m_document->isEdited(row)) {
        RefusalTone();
        return;
    }
    // The revert goes through changeText like any other edit, so it becomes a step of the history.
    m_document->changeText(row, *m_document->openedText(row), StepKind::Revert);
}

// Only the document is told: its changed signal refreshes the titles and the undo names through
// ShowDocumentState, and its stepShown signal brings the row into view through ShowStep.
void TForm1::actUndoExecute()
{
    m_document->undo();
}

void TForm1::actRedoExecute()
{
    m_document->redo();
}

void TForm1::ShowStep(int row)
{
    MakeRowCurrent(row);
    // Looked up only after MakeRowCurrent, because the editor wanted is that of the new current
    // cell; the cast gives null when that cell has no line edit, and the caret is then left alone.
    if (auto *editor = qobject_cast<QLineEdit *>(tntstrngrd1->indexWidget(tntstrngrd1->currentIndex()))) {
        editor->deselect();
        editor->end(false);
    }
    FollowSearchHits();
}

void TForm1::actShowRoomLeftExecute()
{
    // A checkable action has already changed its mark when triggered arrives, so isChecked gives
    // the new choice.
    const bool shown = actShowRoomLeft->isChecked();
    m_aids->setShowRoomLeft(shown);
    m_editorSettings.showRoomLeft = shown;
    StoreEditorSetting(EditorSetting::ShowRoomLeft);
}

void TForm1::actSoftTypingLimitExecute()
{
    m_editorSettings.softTypingLimit = actSoftTypingLimit->isChecked();
    StoreEditorSetting(EditorSetting::TypingLimit);
}

// Callers change m_editorSettings first, and `setting` says which of its values to write. When
// writing fails the changed value stays in memory, so the choice still holds for this run.
void TForm1::StoreEditorSetting(EditorSetting setting)
{
    try {
        m_settings.writeEditorSetting(setting, m_editorSettings);
    } catch (const RuntimeError &error) {
        ShowMessageDialog(error.message());
    }
}
