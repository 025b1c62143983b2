// Find and replace in the main window: Ctrl+H opens its dialog beside the window, Ctrl+F
// gives the keyboard to the search box. Both are the window's commands wherever its
// keyboard is, never characters of the typing rule.

#include "Unit1.h"

#include "FindReplaceDialog.h"
#include "TypedCharacter.h"

#include <QAction>

void TForm1::CreateFindActions()
{
    const auto create = [this](const QKeySequence &key, void (TForm1::*slot)()) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    actFindReplace = create(FindReplaceKey(), &TForm1::actFindReplaceExecute);
    actSearchBox = create(SearchBoxKey(), &TForm1::actSearchBoxExecute);
}

void TForm1::actFindReplaceExecute()
{
    if (!m_findReplace)
        m_findReplace = std::make_unique<FindReplaceDialog>(*m_document, *tntstrngrd1, *m_aids, m_settings, this);
    // The box at rest shows its caption, which is no search text.
    const bool atRest =
        grp4->title() == EditorString(EditorText::Search) && tntdt1->text() == EditorString(EditorText::Search);
    m_findReplace->showWithSearchText(atRest ? QString() : tntdt1->text());
}

void TForm1::actSearchBoxExecute()
{
    if (!tntdt1->isEnabled()) {
        RefusalTone();
        return;
    }
    // At rest the box shows its caption, which a click clears: so does the key.
    tntdt1MouseDown();
    tntdt1->setFocus(Qt::ShortcutFocusReason);
    tntdt1->selectAll();
}
