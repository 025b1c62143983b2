// The translation memory in the main window: its sources in the grid's context menu,
// the suggestions for the current text (Ctrl+Space, and the menu), and the fill of the
// texts it has exact matches for. Every change goes through the document.

#include "Unit1.h"

#include "Application.h"
#include "BrowseForFolder.h"
#include "BusyCursor.h"
#include "LineBreakMarks.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"
#include "SuggestionList.h"
#include "TypedCharacter.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace {

// A quality of 87 reads "87 %". The context menu and the suggestion list both take their wording
// from this and the next two functions, so a suggestion reads alike in both.
QString qualityText(const MemorySuggestion &suggestion)
{
    return QString::number(suggestion.quality) + u" %"_s;
}

// The units the suggestion takes come first, the slot's length second. Both callers pass 0 for a
// row whose slot length cannot be told.
QString roomText(const MemorySuggestion &suggestion, qint32 slotLength)
{
    return EditorString(EditorText::SuggestionRoom).arg(suggestion.units).arg(slotLength);
}

QString originText(const MemoryOrigin &origin)
{
    // An item of 0 or less is no item number: the origin is then the file alone.
    return origin.item > 0 ? EditorString(EditorText::SuggestionOrigin).arg(origin.file).arg(origin.item) : origin.file;
}

// A text that a menu entry shows as it is: an "&" of its own underlines nothing.
QString asMenuText(QString text)
{
    // Qt menus draw "&&" as a single "&", so "R&D" goes in as "R&&D".
    return text.replace(u'&', u"&&"_s);
}

// "Fill 1 text" or "Fill 3 texts": the text for one, or the text for more with the count.
QString counted(qint64 count, EditorText one, EditorText more)
{
    // A count of 0 takes the form for more, as 2 does.
    return count == 1 ? EditorString(one) : EditorString(more).arg(count);
}

} // namespace

// Meant to run once, with m_windowMemory and grp2 already made: a second call would add a second
// action with the same shortcut and report each failed source twice.
void TForm1::CreateMemoryActions()
{
    actSuggestions = new QAction(this);
    actSuggestions->setShortcut(SuggestionsKey());
    actSuggestions->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The grid and its editor, where the strings group has the focus.
    grp2->addAction(actSuggestions);
    connect(actSuggestions, &QAction::triggered, this, &TForm1::actSuggestionsExecute);
    connect(m_windowMemory.get(), &WindowMemory::sourceFailed, this, [this](const QString &source, const QString &why) {
        // Both values go into one arg call, so a "%2" inside a source's path is not taken for a
        // place to fill.
        ShowMessageDialog(EditorString(EditorText::MemoryFailed).arg(source, why));
    });
}

// The entries are built from the state at this moment: the reference, the current row and the list
// of sources. A menu kept for later would show old ones.
void TForm1::AddMemoryMenu(QMenu &Menu)
{
    QMenu *memory = Menu.addMenu(EditorString(EditorText::TranslationMemory));
    // Without a reference there is no source text to match.
    const bool matches = m_aids->hasReference();
    // Without a reference the entry stays visible but disabled, and its status tip says why.
    const auto needsReference = [matches](QAction *action) {
        action->setEnabled(matches);
        if (!matches)
            action->setStatusTip(EditorString(EditorText::MemoryNeedsReference));
    };
    QMenu *suggestions = memory->addMenu(EditorString(EditorText::MemorySuggestions));
    needsReference(suggestions->menuAction());
    // The suggestions are looked up while the menu is being built, not when the submenu opens.
    if (matches)
        AddSuggestionsMenu(*suggestions, tntstrngrd1->Row());
    QAction *fill = memory->addAction(EditorString(EditorText::FillFromMemory));
    needsReference(fill);
    connect(fill, &QAction::triggered, this, &TForm1::actFillFromMemoryExecute);
    memory->addSeparator();
    connect(memory->addAction(EditorString(EditorText::AddMemoryPack)), &QAction::triggered, this,
            &TForm1::actAddMemoryPackExecute);
    connect(memory->addAction(EditorString(EditorText::AddMemoryTmx)), &QAction::triggered, this,
            &TForm1::actAddMemoryTmxExecute);
    if (!m_windowMemory->sources().isEmpty())
        memory->addSeparator();
    for (const QString &source : m_windowMemory->sources()) {
        QAction *remove = memory->addAction(EditorString(EditorText::RemoveMemorySource).arg(asMenuText(source)));
        // The entry holds its own copy of the path, since it is triggered after this loop has
        // ended and its removal replaces the list of sources.
        connect(remove, &QAction::triggered, this, [this, source] { RemoveMemorySource(source); });
    }
}

void TForm1::AddSuggestionsMenu(QMenu &menu, int row)
{
    const BusyCursor busy;
    std::vector<MemorySuggestion> found = m_windowMemory->suggestions(row);
    if (found.empty()) {
        menu.addAction(EditorString(EditorText::NoSuggestions))->setEnabled(false);
        return;
    }
    // A row whose slot length cannot be told shows 0 as its length; whether a suggestion may be
    // applied still rests on its own fits.
    const qint32 slot = TrySlotLengthOfRow(m_document->table(), row).value_or(0);
    for (MemorySuggestion &suggestion : found) {
        QString room = roomText(suggestion, slot);
        if (!suggestion.fits)
            room += u", "_s + EditorString(EditorText::TooLong);
        QAction *entry =
            menu.addAction(asMenuText(qualityText(suggestion) + u"  "_s + WithLineBreakMarks(suggestion.translation)
                                      + u"  ("_s + room + u"; "_s + originText(suggestion.origin) + u')'));
        // A text too long for the slot is listed for reading but cannot be chosen.
        entry->setEnabled(suggestion.fits);
        // This comes last in the loop because the capture moves the suggestion out, leaving
        // nothing to build the entry from. The row is captured too, so the text goes to the row
        // the menu was built for.
        connect(entry, &QAction::triggered, this,
                [this, row, suggestion = std::move(suggestion)] { ApplySuggestion(row, suggestion); });
    }
}

void TForm1::actSuggestionsExecute()
{
    const int row = tntstrngrd1->Row();
    // Rows below FixedRowCount are not texts of the table, so the key is refused there with the
    // tone.
    if (!m_aids->hasReference() || row < StringGridModel::FixedRowCount) {
        RefusalTone();
        return;
    }
    std::vector<MemorySuggestion> found;
    {
        // The inner block ends the busy cursor before the list is shown.
        const BusyCursor busy;
        found = m_windowMemory->suggestions(row);
    }
    const qint32 slot = TrySlotLengthOfRow(m_document->table(), row).value_or(0);
    std::vector<SuggestionLine> lines;
    lines.reserve(found.size());
    // The lines keep the order of the suggestions found, so an index the list reports is also an
    // index into m_suggestions.
    for (const MemorySuggestion &suggestion : found)
        lines.push_back({qualityText(suggestion), suggestion.translation, roomText(suggestion, slot),
                         originText(suggestion.origin), suggestion.fits});
    // Moved only now that the lines have been built from it. The row is kept beside it, so that
    // applying changes the row that was asked about even if the current row has moved on.
    m_suggestions = std::move(found);
    m_suggestionsRow = row;
    // The list is made at the first use and then reused. Its handlers are connected once and read
    // m_suggestions when they run, so they see the latest lookup.
    if (!m_suggestionList) {
        m_suggestionList = new SuggestionList(this);
        connect(m_suggestionList, &SuggestionList::applied, this, [this](int index) {
            if (index >= 0 && static_cast<size_t>(index) < m_suggestions.size())
                ApplySuggestion(m_suggestionsRow, m_suggestions[static_cast<size_t>(index)]);
        });
        connect(m_suggestionList, &SuggestionList::refused, this, [] { RefusalTone(); });
    }
    // The list shows its texts as the grid does.
    m_suggestionList->setFont(tntstrngrd1->font());
    // The cell's rectangle is in the viewport's coordinates, so the viewport, not the grid, has to
    // map it to the screen.
    const QRect cell = tntstrngrd1->visualRect(tntstrngrd1->currentIndex());
    m_suggestionList->showBelow(QRect(tntstrngrd1->viewport()->mapToGlobal(cell.topLeft()), cell.size()), lines,
                                EditorString(EditorText::NoSuggestions), EditorString(EditorText::TooLong));
}

void TForm1::ApplySuggestion(int row, const MemorySuggestion &suggestion)
{
    // Whatever the typing limit, the memory never puts a text past its slot.
    if (!suggestion.fits) {
        RefusalTone();
        return;
    }
    m_document->changeText(row, suggestion.translation, StepKind::Suggestion);
}

// Parts with a count of 0 are left out. With 3 filled, 1 that would not fit and 2 fuzzy, the
// question is followed by a second sentence naming the 1 and the 2, joined by a comma; with only
// the 3, it stands alone.
QString TForm1::FillQuestion(const FillPlan &plan)
{
    QString question = counted(plan.filled, EditorText::FillOneText, EditorText::FillTexts);
    QStringList rest;
    if (plan.wouldNotFit > 0)
        rest.append(counted(plan.wouldNotFit, EditorText::FillOneWouldNotFit, EditorText::FillWouldNotFit));
    if (plan.fuzzyOnly > 0)
        rest.append(counted(plan.fuzzyOnly, EditorText::FillOneFuzzy, EditorText::FillFuzzy));
    if (rest.isEmpty())
        return question;
    QString more = rest.join(u", "_s) + u'.';
    // The rest is a sentence of its own, whichever part begins it.
    more[0] = more[0].toUpper();
    return question + u' ' + more;
}

void TForm1::actFillFromMemoryExecute()
{
    if (!m_aids->hasReference()) {
        RefusalTone();
        return;
    }
    // The plan of each scope is worked out once, when the question first needs it.
    std::optional<FillPlan> untranslated;
    std::optional<FillPlan> everyExact;
    // Returns a reference to the kept plan, so ticking the box back and forth does not plan again,
    // and the plan carried out is the one whose counts the question showed.
    const auto planOf = [&](bool every) -> FillPlan & {
        std::optional<FillPlan> &plan = every ? everyExact : untranslated;
        if (!plan) {
            const BusyCursor busy;
            plan = m_windowMemory->planFill(every ? FillScope::EveryExactMatch : FillScope::Untranslated);
        }
        return *plan;
    };
    // The box starts unticked, for the untranslated texts only; after the answer this value picks
    // the plan to carry out.
    bool every = false;
    const PromptAnswer answer = Application::instance()->prompts().askWithCheckBox(
        this, EditorString(EditorText::FillCaption), [&](bool checked) { return FillQuestion(planOf(checked)); },
        PromptIcon::Question, PromptButtons::YesNo, EditorString(EditorText::FillDiffering), every);
    if (answer != PromptAnswer::Yes)
        return;
    const BusyCursor busy;
    FillPlan &plan = planOf(every);
    // The rows are passed here and moved away only in the next statement; moving them earlier
    // would leave the change without its rows.
    m_document->changeTexts(plan.rows, std::move(plan.texts), EditorString(EditorText::FillStep));
    m_aids->setFilledFromMemory(std::move(plan.rows));
}

void TForm1::actAddMemoryPackExecute()
{
    QString path;
    if (BrowseForFolder(EditorString(EditorText::MemoryPackTitle), path))
        UseMemorySources(QStringList(m_windowMemory->sources()) << path);
}

void TForm1::actAddMemoryTmxExecute()
{
    const std::optional<QString> file = Application::instance()->prompts().browseForFile(
        this, EditorString(EditorText::MemoryTmxTitle), EditorString(EditorText::TmxFiles));
    if (file)
        UseMemorySources(QStringList(m_windowMemory->sources()) << *file);
}

void TForm1::RemoveMemorySource(const QString &Source)
{
    QStringList sources = m_windowMemory->sources();
    // Takes out one equal entry, which is enough because UseMemorySources keeps each path once. A
    // path not in the list leaves it as it was.
    sources.removeOne(Source);
    UseMemorySources(std::move(sources));
}

// Adding and removing both end here with the complete new list, which replaces the old one in the
// settings and in the memory.
void TForm1::UseMemorySources(QStringList sources)
{
    // A source named twice would count its pairs twice.
    sources.removeDuplicates();
    try {
        m_settings.writeMemorySettings({sources});
    } catch (const RuntimeError &error) {
        // A failed write is told but does not stop the change: the sources are still used in this
        // window.
        ShowMessageDialog(error.message());
    }
    m_windowMemory->setSources(std::move(sources));
}
