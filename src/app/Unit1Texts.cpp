// The editor's own texts in the main window: those of the interface language chosen,
// and Qt's own texts in the locale that its file names.

#include "Unit1.h"

#include "EditorTexts.h"
#include "FindReplaceDialog.h"
#include "QtTranslation.h"

#include <QAction>
#include <QSignalBlocker>

void TForm1::ApplyEditorTexts(EditorTexts texts)
{
    // The search shows its caption at rest until a search runs; what it shows then
    // follows the texts by itself.
    const bool captionAtRest = grp4->title() == EditorString(EditorText::Search);
    const bool boxAtRest = tntdt1->text() == EditorString(EditorText::Search);
    UseQtTranslation(texts.qtLocale);
    ShowEditorTexts(std::move(texts));
    if (captionAtRest)
        grp4->setTitle(EditorString(EditorText::Search));
    if (boxAtRest) {
        // A new text at rest is no search.
        const QSignalBlocker quiet(tntdt1);
        tntdt1->setText(EditorString(EditorText::Search));
    }
    NameGridActions();
    if (m_findReplace)
        m_findReplace->showTexts();
    ShowDocumentState();
}

void TForm1::NameGridActions()
{
    for (QAction *action : findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (action->data().isValid())
            action->setText(EditorString(EditorText(action->data().toInt())));
    }
}
