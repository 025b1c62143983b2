// The main window's work with a language pack: choosing the work directory, choosing,
// opening and saving a language file.

#include "Unit1.h"

#include "Application.h"
#include "BrowseForFolder.h"
#include "BusyCursor.h"
#include "ComboItems.h"
#include "IndexFile.h"
#include "LanguageFile.h"
#include "ListFiles.h"
#include "PackDirectory.h"
#include "PackPaths.h"
#include "RuntimeErrors.h"

#include <QFileInfo>

void TForm1::btn1Click()
{
    QString path;
    if (!BrowseForFolder(STR1, path))
        return;
    const BusyCursor busy;
    // The index is read whole before anything changes, so a damaged one leaves the
    // previous pack on screen.
    std::optional<IndexFile> index;
    try {
        index = ReadIndexFile(FileInDirectoryIgnoringCase(path, QString::fromUtf16(IndexFileName)));
    } catch (const FileOpenError &error) {
        // An index that is there but cannot be read is told as a missing one is.
        ShowMessageDialog(error.message());
        return;
    }
    if (!index) {
        ShowMessageDialog(STR2 + QStringLiteral("\r\n") + STR3);
        return;
    }
    if (!AskToSaveChanges())
        return;

    edt1->setText(path);
    // Edits the user chose not to save are gone with the old table: nothing is left to
    // ask about or to write.
    if (m_document->isModified())
        m_cleanTitle = ApplicationTitle.toString();
    m_document->layOut(path, *index, {STR4, STR5, STR6});
    cbb1->setEnabled(false);
    btn2->setEnabled(false);
    btn3->setEnabled(false);
    grp2->setEnabled(false);
    ItemCount = index->itemCount;

    cbb1->clear();
    QStringList names;
    ListFiles(path + u'/', QStringLiteral("*.gz"), names);
    appendItems(*cbb1, names);
    lbl_lang_info->setText(QString::number(ItemCount) + u' ' + STR7 + QStringLiteral("\r\n")
                           + QString::number(cbb1->count()) + u' ' + STR8);

    cbb1->setEnabled(true);
    cbb1->setCurrentText(STR9);

    // A pack on read-only media can still be looked at and searched: the folder that
    // cannot be made is reported, and SAVE reports it again.
    try {
        MakeSaveDirectory(m_document->directory(), STR10);
    } catch (const InOutError &error) {
        ShowMessageDialog(error.message());
    }
}

void TForm1::cbb1Change()
{
    btn2->setEnabled(true);
    btn3->setEnabled(true);
    grp2->setEnabled(true);
}

void TForm1::btn2Click()
{
    const BusyCursor busy;
    if (!AskToSaveChanges())
        return;
    const QString name = cbb1->currentText();
    const QString directory = m_document->directory();
    // The reference remembered is read on a second core while the language is.
    const std::optional<QString> reference = RememberedReference(name);
    std::optional<ReferenceRead> referenceRead;
    m_document->open(name, [&](StringTable &table) {
        if (reference)
            referenceRead =
                ReadLanguageFileWithReference(table, ItemCount, directory + u'/' + name, directory + u'/' + *reference);
        else
            ReadLanguageFile(table, ItemCount, directory + u'/' + name);
    });
    if (referenceRead)
        ShowReadReference(*reference, std::move(*referenceRead));
}

void TForm1::btn3Click()
{
    SaveLanguage();
}

TForm1::SaveOutcome TForm1::SaveLanguage()
{
    WaitForRunningSave();
    std::shared_ptr<BackgroundWork> save;
    // A save that fails is told and changes nothing: the user may free some room and
    // save again, so it is no reason to end the program.
    try {
        // The texts are taken first: a slot length that is no number stops the save
        // before anything is asked or written.
        LanguageSnapshot snapshot = TakeLanguageSnapshot(m_document->table(), ItemCount);
        MakeSaveDirectory(m_document->directory(), STR10);
        const QString target = SaveTarget(m_document->directory(), STR10, m_document->openedName());
        // A link counts as an existing file, whatever it leads to: the save replaces the
        // link, never its target.
        const QFileInfo existing(target);
        if ((existing.isFile() || existing.isSymLink())
            && Application::instance()->prompts().messageBox(this, STR12, STR11, PromptIcon::Question,
                                                             PromptButtons::YesNo)
                   != PromptAnswer::Yes)
            return SaveOutcome::Declined;
        save = std::make_shared<BackgroundWork>([snapshot = std::move(snapshot), target] {
            WriteEncodedLanguageFile(target, EncodeLanguageSnapshot(snapshot));
        });
    } catch (const std::exception &error) {
        ShowApplicationError(error);
        return SaveOutcome::Failed;
    }
    m_runningSave = save;
    connect(save.get(), &BackgroundWork::done, this,
            [this, work = save.get(), index = m_document->historyIndex()] { SaveFinished(*work, index); });
    const BusyCursor working(Qt::BusyCursor);
    save->waitWithEvents();
    return save->failure() ? SaveOutcome::Failed : SaveOutcome::Saved;
}

void TForm1::SaveFinished(const BackgroundWork &save, int index)
{
    m_runningSave.reset();
    if (save.failure()) {
        try {
            std::rethrow_exception(save.failure());
        } catch (const std::exception &error) {
            ShowApplicationError(error);
        }
        return;
    }
    // A text changed while the file was written is not in it: the work stays modified
    // unless those changes are undone.
    m_cleanTitle = STR13;
    m_document->markSaved(index);
}

void TForm1::WaitForRunningSave()
{
    if (const std::shared_ptr<BackgroundWork> save = m_runningSave)
        save->waitWithEvents();
}

bool TForm1::AskToSaveChanges()
{
    WaitForRunningSave();
    while (m_document->isModified()) {
        switch (Application::instance()->prompts().messageBox(this, STR15, STR14, PromptIcon::Warning,
                                                              PromptButtons::YesNoCancel)) {
        case PromptAnswer::Cancel:
            return false;
        case PromptAnswer::Yes:
            if (SaveLanguage() == SaveOutcome::Declined)
                return false;
            break;
        default:
            return true;
        }
    }
    return true;
}
