/*
 * Runs a search and replace over the text column of the string grid from a dialog that stays open
 * beside it. Each command compiles the fields into a fresh TextReplace, and nextMatch looks for
 * the next hit from the current row on. The hit last shown is kept in m_shown with a copy of its
 * row's text, and counts only while the grid's row and that text are unchanged. Replace acts on
 * such a hit, or else behaves as Find Next. Replace All goes over the rows directly and keeps
 * those whose result was too long, to be listed later.
 */
#include "FindReplaceDialog.h"

#include "BusyCursor.h"
#include "EditorTexts.h"
#include "GridCellEditor.h"
#include "ItemList.h"
#include "LanguageDocument.h"
#include "RuntimeErrors.h"
#include "SettingsStore.h"
#include "SlotRoom.h"
#include "StringGrid.h"
#include "TranslationAids.h"
#include "Unit1.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace {

// The items the line names after Replace all before it only counts the rest.
constexpr std::size_t LeftItemsNamed = 20;
// The room between the main window and the dialog beside it.
constexpr int Gap = 8;

// Where a search after an empty match at `at` goes on: one character further, so that
// it never stops inside a surrogate pair.
qsizetype afterEmptyMatch(QStringView text, qsizetype at)
{
    // A pair at 4 and 5 gives 6, a plain character at 4 gives 5. At the end of the text the result
    // is one more than its size, which nextMatch takes as nothing left in this row.
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return at + 2;
    return at + 1;
}

QString summaryOf(qint64 matches, std::size_t texts)
{
    // One match implies one text. No match at all falls through to the general line, which Replace
    // All can need when it has only rows left as too long to tell of.
    if (matches == 1)
        return EditorString(EditorText::ReplacedOneMatch);
    if (texts == 1)
        return EditorString(EditorText::ReplacedMatchesInOneText).arg(matches);
    return EditorString(EditorText::ReplacedMatches).arg(matches).arg(texts);
}

} // namespace

FindReplaceDialog::FindReplaceDialog(LanguageDocument &document, StringGrid &grid, TranslationAids &aids,
                                     SettingsStore &settings, QWidget *parent)
    : QDialog(parent), m_document(document), m_grid(grid), m_aids(aids), m_settings(settings),
      m_options(settings.readReplaceSettings())
{
    // The grid can be edited between two clicks here, which is why currentMatch and editorShows
    // check the shown match again before it is used.
    setModal(false);
    createControls();
    // The boxes take the stored choices before connectOptions runs, so that setting them does not
    // write the settings back.
    m_matchCase->setChecked(m_options.matchCase);
    m_wholeWords->setChecked(m_options.wholeWords);
    m_regularExpression->setChecked(m_options.regularExpression);
    (m_options.rowsShown ? m_rowsShown : m_allRows)->setChecked(true);
    connectOptions();
    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNextClick);
    connect(m_replace, &QPushButton::clicked, this, &FindReplaceDialog::replaceClick);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_showThem, &QPushButton::clicked, this, &FindReplaceDialog::showThemClick);
    connect(&m_aids, &TranslationAids::referenceChanged, this,
            [this] { m_referenceToo->setVisible(m_aids.hasReference()); });
    // The rows a Replace all left are rows of the texts it ran over.
    connect(&m_document, &LanguageDocument::opened, this, &FindReplaceDialog::forgetLeftRows);
    connect(&m_document.table(), &QAbstractItemModel::modelReset, this, &FindReplaceDialog::forgetLeftRows);
    showTexts();
}

FindReplaceDialog::~FindReplaceDialog() = default;

void FindReplaceDialog::createControls()
{
    m_findLabel = new QLabel(this);
    m_find = new QLineEdit(this);
    m_find->setMinimumWidth(280);
    m_findLabel->setBuddy(m_find);
    m_replacementLabel = new QLabel(this);
    m_replacement = new QLineEdit(this);
    m_replacementLabel->setBuddy(m_replacement);
    m_matchCase = new QCheckBox(this);
    m_wholeWords = new QCheckBox(this);
    m_regularExpression = new QCheckBox(this);
    m_referenceToo = new QCheckBox(this);
    m_referenceToo->setVisible(m_aids.hasReference());
    m_allRows = new QRadioButton(this);
    m_rowsShown = new QRadioButton(this);
    auto *scope = new QButtonGroup(this);
    scope->addButton(m_allRows);
    scope->addButton(m_rowsShown);
    m_findNext = new QPushButton(this);
    // Enter in either field finds the next match.
    m_findNext->setDefault(true);
    m_replace = new QPushButton(this);
    m_replaceAll = new QPushButton(this);
    m_close = new QPushButton(this);
    m_result = new QLabel(this);
    // The line carries expression errors and exception messages, whose < and & must not be read as
    // markup.
    m_result->setTextFormat(Qt::PlainText);
    m_result->setWordWrap(true);
    m_showThem = new QPushButton(this);
    m_showThem->setVisible(false);

    auto *fields = new QGridLayout;
    fields->addWidget(m_findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    fields->addWidget(m_replacementLabel, 1, 0);
    fields->addWidget(m_replacement, 1, 1);
    auto *choices = new QVBoxLayout;
    choices->addLayout(fields);
    for (QWidget *choice : std::initializer_list<QWidget *>{m_matchCase, m_wholeWords, m_regularExpression,
                                                            m_referenceToo, m_allRows, m_rowsShown})
        choices->addWidget(choice);
    choices->addStretch();
    auto *buttons = new QVBoxLayout;
    for (QWidget *button : std::initializer_list<QWidget *>{m_findNext, m_replace, m_replaceAll, m_close})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addLayout(buttons);
    auto *result = new QHBoxLayout;
    result->addWidget(m_result, 1);
    result->addWidget(m_showThem, 0, Qt::AlignTop);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(top);
    whole->addLayout(result);

    // Each control is chained to the one before it, so a control added to the dialog needs its
    // place in this list as well as in the layout.
    QWidget *previous = m_find;
    for (QWidget *next : std::initializer_list<QWidget *>{m_replacement, m_matchCase, m_wholeWords, m_regularExpression,
                                                          m_referenceToo, m_allRows, m_rowsShown, m_findNext, m_replace,
                                                          m_replaceAll, m_close, m_showThem}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void FindReplaceDialog::connectOptions()
{
    const auto option = [this](QAbstractButton *box, bool ReplaceSettings::*field, ReplaceSetting setting) {
        connect(box, &QAbstractButton::toggled, this, [this, field, setting](bool on) {
            m_options.*field = on;
            // The resume position was found under the old options. Without a shown match the next
            // search begins at the row after the current one and comes to the current row last,
            // from its start.
            m_shown.reset();
            storeSetting(setting);
        });
    };
    option(m_matchCase, &ReplaceSettings::matchCase, ReplaceSetting::MatchCase);
    option(m_wholeWords, &ReplaceSettings::wholeWords, ReplaceSetting::WholeWords);
    option(m_regularExpression, &ReplaceSettings::regularExpression, ReplaceSetting::RegularExpression);
    // Of the two scope buttons only this one is connected: the group is exclusive, so choosing all
    // rows switches this one off and stores that.
    option(m_rowsShown, &ReplaceSettings::rowsShown, ReplaceSetting::Scope);
}

void FindReplaceDialog::showTexts()
{
    setWindowTitle(EditorString(EditorText::FindReplaceCaption));
    m_findLabel->setText(EditorString(EditorText::FindLabel));
    m_replacementLabel->setText(EditorString(EditorText::ReplaceLabel));
    m_matchCase->setText(EditorString(EditorText::MatchCase));
    m_wholeWords->setText(EditorString(EditorText::WholeWords));
    m_regularExpression->setText(EditorString(EditorText::RegularExpression));
    m_referenceToo->setText(EditorString(EditorText::SearchReferenceToo));
    m_allRows->setText(EditorString(EditorText::ScopeAllRows));
    m_rowsShown->setText(EditorString(EditorText::ScopeRowsShown));
    m_findNext->setText(EditorString(EditorText::FindNext));
    m_replace->setText(EditorString(EditorText::ReplaceButton));
    m_replaceAll->setText(EditorString(EditorText::ReplaceAllButton));
    m_close->setText(EditorString(EditorText::CloseButton));
    m_showThem->setText(EditorString(EditorText::ShowThem));
}

void FindReplaceDialog::showWithSearchText(const QString &searchText)
{
    // An empty search text leaves the field as it was, so the last search can be repeated.
    if (!searchText.isEmpty())
        m_find->setText(searchText);
    m_referenceToo->setVisible(m_aids.hasReference());
    show();
    // Placing follows show() because placeBesideParent reads the width with the window frame,
    // which is not known before.
    placeBesideParent();
    raise();
    activateWindow();
    m_find->setFocus();
    m_find->selectAll();
}

void FindReplaceDialog::placeBesideParent()
{
    // Only the first showing places the dialog; later ones leave it where the user has moved it.
    if (m_placed || !parentWidget())
        return;
    m_placed = true;
    const QRect owner = parentWidget()->frameGeometry();
    const QScreen *screen = parentWidget()->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // With the owner's right edge at 999 the dialog goes to 1007. If it is 400 wide and the screen
    // ends at 1279 it would not fit there, so it moves left to 879, but never past the screen's
    // left edge.
    const QPoint right(owner.right() + Gap, owner.top());
    // Beside the window where the screen has room, over its right edge where not.
    if (room.isNull() || right.x() + frameGeometry().width() <= room.right())
        move(right);
    else
        move(std::max(room.left(), room.right() - frameGeometry().width()), owner.top());
}

ReplaceOptions FindReplaceDialog::options() const
{
    return {m_options.matchCase, m_options.wholeWords, m_options.regularExpression};
}

void FindReplaceDialog::storeSetting(ReplaceSetting setting)
{
    // A failed write only shows a message: the option has already changed in m_options and holds
    // as long as the dialog lives.
    try {
        m_settings.writeReplaceSetting(setting, m_options);
    } catch (const RuntimeError &error) {
        tell(EditorString(EditorText::SettingFailed).arg(error.message()));
    }
}

// When this gives nothing, the user has already been told why, so callers simply return.
std::optional<TextReplace> FindReplaceDialog::compiled()
{
    TextReplace replace(m_find->text(), m_replacement->text(), options());
    if (replace.isValid())
        return replace;
    if (replace.error().isEmpty()) {
        // An empty Find finds nothing.
        RefusalTone();
        tell(EditorString(EditorText::FindNotFound));
    } else {
        tell(EditorString(EditorText::BadRegularExpression).arg(replace.errorOffset()).arg(replace.error()));
    }
    return std::nullopt;
}

bool FindReplaceDialog::inScope(int row) const
{
    // With all rows in scope a match may lie in a hidden row; showMatch then lifts the filter.
    return !m_options.rowsShown || !m_grid.isRowHidden(row);
}

bool FindReplaceDialog::searchesReference() const
{
    // The box keeps its tick while it is hidden, so the tick alone does not mean that there is a
    // reference to search.
    return m_aids.hasReference() && m_referenceToo->isChecked();
}

const FindReplaceDialog::ShownMatch *FindReplaceDialog::currentMatch() const
{
    // Offsets are worth something only in the text they were found in, so an edit, an undo or a
    // move to another row ends the match. The pointer leads into m_shown and must not be used once
    // that is assigned or reset.
    if (!m_shown || m_shown->row != m_grid.Row()
        || m_shown->text != m_document.table().cell(StringTable::TextColumn, m_shown->row))
        return nullptr;
    return &*m_shown;
}

bool FindReplaceDialog::editorShows(const TextMatch &match) const
{
    // The user may have put the caret or the selection elsewhere since: Replace acts on
    // what the editor shows selected, nothing else.
    const auto *editor = qobject_cast<const GridCellEditor *>(m_grid.indexWidget(m_grid.currentIndex()));
    if (!editor)
        return false;
    // An empty match selects nothing, so the caret's place stands for it. For the others a lost
    // selection has the start -1, which equals no match.
    if (match.length == 0)
        return !editor->hasSelectedText() && editor->cursorPosition() == match.start;
    return editor->selectionStart() == match.start && editor->selectedText().size() == match.length;
}

std::optional<FindReplaceDialog::ShownMatch> FindReplaceDialog::nextMatch(const TextReplace &replace) const
{
    const StringTable &table = m_document.table();
    const int first = StringGridModel::FixedRowCount;
    const int rows = table.rowCount() - first;
    if (rows <= 0)
        return std::nullopt;
    // The remainder below needs a start among the text rows; a current row above them could make
    // it negative and lead to a row before the first.
    const int current = std::clamp(m_grid.Row(), first, table.rowCount() - 1);
    // Tries a single row: its own text from the given offset, then the reference text beside it.
    // The caller decides about the scope.
    const auto found = [&](int row, qsizetype from) -> std::optional<ShownMatch> {
        const QString text = table.cell(StringTable::TextColumn, row);
        if (from <= text.size()) {
            if (const std::optional<TextMatch> match = replace.find(text, from)) {
                // A match of length 3 at 5 resumes at 8, so matches do not overlap. An empty one
                // has to step on, or the same place would be found again and again.
                const qsizetype resumeAt =
                    match->length > 0 ? match->start + match->length : afterEmptyMatch(text, match->start);
                return ShownMatch{row, text, match, resumeAt};
            }
        }
        // The reference is asked only on a search from the row's start, so a row already stopped
        // at is not shown again for it. Such a hit carries no match, as there is nothing to
        // replace, and resumes past the end, which sends the next search to another row.
        if (from == 0 && searchesReference() && replace.find(m_aids.sideText(row)))
            return ShownMatch{row, text, std::nullopt, text.size() + 1};
        return std::nullopt;
    };
    // The rest of the current row comes first, so several matches in one text are visited from
    // left to right.
    if (const ShownMatch *shown = currentMatch()) {
        if (std::optional<ShownMatch> next = found(current, shown->resumeAt))
            return next;
    }
    // The rows after the current one, around the end and back to it.
    for (int step = 1; step <= rows; ++step) {
        // If the first row is 1, with 5 rows and the current one 4, the steps give 5, 1, 2, 3 and
        // 4. The last step searches the current row from its start, so a sole match is found again
        // instead of being reported missing.
        const int row = first + (current - first + step) % rows;
        if (!inScope(row))
            continue;
        if (std::optional<ShownMatch> next = found(row, 0))
            return next;
    }
    return std::nullopt;
}

void FindReplaceDialog::showMatch(const ShownMatch &shown)
{
    // A match among the rows a filter hides shows them all again.
    if (m_grid.isRowHidden(shown.row))
        m_aids.setFilter(RowFilter::AllRows);
    const QModelIndex index = m_grid.model()->index(shown.row, StringTable::TextColumn);
    // The cell becomes current before its editor is looked up. Without an editor the match is
    // still kept for Find Next, but editorShows then fails and Replace will not act on it.
    m_grid.setCurrentIndex(index);
    m_grid.scrollTo(index);
    if (auto *editor = qobject_cast<GridCellEditor *>(m_grid.indexWidget(index))) {
        // A hit in the reference has nothing to select in the row's own text, so an older
        // selection is cleared.
        if (shown.match)
            editor->setSelection(int(shown.match->start), int(shown.match->length));
        else
            editor->deselect();
    }
    m_shown = shown;
}

void FindReplaceDialog::tell(const QString &text)
{
    m_result->setText(text);
}

// An exception must not pass from a slot into Qt's signal delivery, so the commands that search or
// change texts end it here, as a tone and a line in the dialog.
void FindReplaceDialog::guarded(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &error) {
        RefusalTone();
        tell(ExceptionMessage(error));
    }
}

void FindReplaceDialog::findNextClick()
{
    guarded([this] {
        tell(QString());
        const std::optional<TextReplace> replace = compiled();
        if (!replace)
            return;
        const std::optional<ShownMatch> next = nextMatch(*replace);
        if (!next) {
            RefusalTone();
            tell(EditorString(EditorText::FindNotFound));
            return;
        }
        showMatch(*next);
    });
}

// Changes a text only if the match is still current, the editor still has it selected and the
// fields as they are now still find it there. Failing one of these it searches instead, so the
// user sees a match before a further click replaces it.
void FindReplaceDialog::replaceClick()
{
    guarded([this] {
        const ShownMatch *shown = currentMatch();
        if (!shown || !shown->match || !editorShows(*shown->match)) {
            findNextClick();
            return;
        }
        tell(QString());
        const std::optional<TextReplace> replace = compiled();
        if (!replace)
            return;
        const int row = shown->row;
        // This refers into m_shown, so all that is worked out from the old text has to come before
        // m_shown is assigned below.
        const QString &text = shown->text;
        const TextMatch match = *shown->match;
        // The match shown may be one of other options or of another Find.
        const std::optional<TextMatch> still = replace->find(text, match.start);
        // The search may run on to a later place, so start and length must both agree. In "the
        // cat", with Find changed from "cat" to "at", the match moves from 4 to 5 and is shown
        // first.
        if (!still || still->start != match.start || still->length != match.length) {
            findNextClick();
            return;
        }
        const QString replacement = replace->replacementOf(text, match);
        const QString changed = text.left(match.start) + replacement + text.mid(match.start + match.length);
        const std::optional<qint32> slot = TrySlotLengthOfRow(m_document.table(), row);
        // The size counts UTF-16 units. A row with no slot length, or a negative one, has no room,
        // so only an empty result fits it.
        if (changed.size() > std::max(slot.value_or(0), 0)) {
            RefusalTone();
            tell(EditorString(EditorText::ReplaceWouldNotFit).arg(row).arg(changed.size()).arg(slot.value_or(0)));
            return;
        }
        // Resuming behind the inserted text keeps a replacement from being searched itself: "a" at
        // 2 replaced by "aa" goes on at 4. An empty match at 3 in "abcde" with two characters
        // inserted has its end at 5 and goes on at 6.
        const qsizetype end = match.start + replacement.size();
        // After an empty match the search goes on past the character it stood before.
        const qsizetype resumeAt =
            match.length > 0 ? end
                             : std::min(changed.size() + 1, end + afterEmptyMatch(text, match.start) - match.start);
        m_document.changeText(row, changed, StepKind::Replace);
        // The new text is stored, not the old: currentMatch compares it with the table, and only
        // if they agree does nextMatch go on within this row.
        m_shown = ShownMatch{row, changed, TextMatch{match.start, replacement.size()}, resumeAt};
        const std::optional<ShownMatch> next = nextMatch(*replace);
        // With nothing left to find the shown match is dropped, so another click searches instead
        // of replacing the text just put in.
        if (next)
            showMatch(*next);
        else
            m_shown.reset();
    });
}

void FindReplaceDialog::replaceAllClick()
{
    guarded([this] {
        // This also empties the result line, so it has to come before compiled(), which may write
        // an error there.
        forgetLeftRows();
        const std::optional<TextReplace> replace = compiled();
        if (!replace)
            return;
        const BusyCursor busy;
        const StringTable &table = m_document.table();
        std::vector<qint32> rows;
        rows.reserve(static_cast<std::size_t>(std::max(table.rowCount(), 0)));
        // Without a filter the rows shown are every row.
        const bool everyRow = !m_options.rowsShown || m_aids.filter() == RowFilter::AllRows;
        for (int row = StringGridModel::FixedRowCount; row < table.rowCount(); ++row) {
            if (everyRow || !m_grid.isRowHidden(row))
                rows.push_back(row);
        }
        RowsReplaced replaced = ReplaceInRows(table, rows, *replace);
        // Counted now, because changeTexts is given the fitting texts by move.
        const std::size_t texts = replaced.fitting.size();
        m_shown.reset();
        m_document.changeTexts(std::move(replaced.fitting), EditorString(EditorText::ReplaceAllStep));

        // A row left as too long was found all the same, so the line for nothing found needs both
        // to be empty.
        if (replaced.matches == 0 && replaced.tooLong.empty()) {
            RefusalTone();
            tell(EditorString(EditorText::FindNotFound));
            return;
        }
        const QString summary = summaryOf(replaced.matches, texts);
        if (replaced.tooLong.empty()) {
            tell(summary);
            return;
        }
        std::vector<qint32> items;
        for (const RowsReplaced::TooLong &left : replaced.tooLong)
            items.push_back(left.row);
        std::sort(items.begin(), items.end());
        // Every row left is kept, though the line names only some: of 25 rows it is to name 20,
        // while the button lists all 25.
        m_leftRows.assign(items.begin(), items.end());
        const QString list = ItemList(items, LeftItemsNamed);
        // Giving the strings to one arg call fills the places in a single pass, so a percent sign
        // and digit inside the summary are not taken for a place.
        tell(items.size() == 1 ? EditorString(EditorText::LeftOneText).arg(summary, list)
                               : EditorString(EditorText::LeftTexts).arg(summary, QString::number(items.size()), list));
        m_showThem->setVisible(true);
    });
}

void FindReplaceDialog::forgetLeftRows()
{
    // The rows, their button and the line telling of them go together, so that the button never
    // offers a list no longer kept.
    m_leftRows.clear();
    m_showThem->setVisible(false);
    tell(QString());
}

void FindReplaceDialog::showThemClick()
{
    guarded([this] {
        // A refusal by setListedRows is treated like an empty list: a tone sounds and the keyboard
        // stays in the dialog.
        if (m_leftRows.empty() || !m_aids.setListedRows(m_leftRows)) {
            RefusalTone();
            return;
        }
        // The keyboard goes to the rows shown, where F8 and the arrows step among them.
        parentWidget()->activateWindow();
        m_grid.focusCurrentCell();
    });
}
