// The main window's work with a language pack: choosing the work directory, choosing,
// opening and saving a language file.

#include "Unit1.h"

#include "Application.h"
#include "BrowseForFolder.h"
#include "BusyCursor.h"
#include "ComboItems.h"
#include "FileBytes.h"
#include "IndexFile.h"
#include "ItemList.h"
#include "LanguageFile.h"
#include "ListFiles.h"
#include "PackDirectory.h"
#include "PackPaths.h"
#include "RuntimeErrors.h"
#include "SaveBackups.h"
#include "SlotRoom.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// "18:05 on 2026-12-17", in the user's time.
QString timeAndDate(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return EditorString(EditorText::TimeOnDate).arg(local.toString(u"HH:mm"_s), local.toString(u"yyyy-MM-dd"_s));
}

// Whether the regular file `saved` can be read and holds other bytes than `original`.
bool savedDiffers(const QString &original, const QFileInfo &saved)
{
    const QFileInfo originalFile(original);
    if (!originalFile.isFile() || originalFile.size() != saved.size())
        return true;
    try {
        return LoadWholeFile(original) != LoadWholeFile(saved.filePath());
    } catch (const RuntimeError &) {
        return true;
    }
}

} // namespace

// What a save works with and what its thread leaves beside a failure: the texts it took,
// where they go, the encoded file, and why the save it replaces could not be kept when
// it could not (the file is then not written yet).
struct TForm1::SaveJob
{
    SharedTexts texts;
    QString target;
    QByteArray encoded;
    std::optional<QString> backupFailure;
    bool written = false;

    void write()
    {
        WriteEncodedLanguageFile(target, encoded);
        written = true;
    }
};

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
    m_journal->laidOut(index->slotLengths);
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
    const std::optional<QString> source = LanguageFileToOpen(name);
    if (!source)
        return;
    // The reference remembered is read on a second core while the language is.
    const std::optional<QString> reference = RememberedReference(name);
    std::optional<ReferenceRead> referenceRead;
    m_document->open(name, [&](StringTable &table) {
        if (reference)
            referenceRead = ReadLanguageFileWithReference(table, ItemCount, *source, directory + u'/' + *reference);
        else
            ReadLanguageFile(table, ItemCount, *source);
    });
    m_journal->opened(*source);
    if (referenceRead)
        ShowReadReference(*reference, std::move(*referenceRead));
    if (const std::optional<DocumentJournal::Recovery> recovery = m_journal->recovery(*source))
        OfferRecovery(*recovery);
}

void TForm1::OfferRecovery(const DocumentJournal::Recovery &recovery)
{
    const QString name = m_document->openedName();
    const qsizetype count = recovery.texts.size();
    const QString when = timeAndDate(QDateTime::fromMSecsSinceEpoch(recovery.lastChangeMsecs));
    QString question = count == 1 ? EditorString(EditorText::RecoverOneText).arg(name, when)
                                  : EditorString(EditorText::RecoverTexts).arg(count).arg(name, when);
    if (recovery.fileChanged)
        question += u' ' + EditorString(EditorText::RecoverFileChanged).arg(name);
    question += u' ' + EditorString(EditorText::RecoverQuestion);
    if (Application::instance()->prompts().messageBox(this, EditorString(EditorText::RecoverCaption), question,
                                                      PromptIcon::Question, PromptButtons::YesNo)
        == PromptAnswer::Yes)
        m_document->changeTexts(recovery.texts, EditorString(EditorText::RecoveryStep));
    else
        m_journal->end();
}

std::optional<QString> TForm1::LanguageFileToOpen(const QString &name)
{
    const QString original = m_document->directory() + u'/' + name;
    const QFileInfo saved(SaveTarget(m_document->directory(), STR10, name));
    // A link there is none of the program's saves, which are never links.
    if (!saved.isFile() || saved.isSymLink() || !saved.isReadable() || !savedDiffers(original, saved))
        return original;
    const QString question = EditorString(EditorText::SavedVersionQuestion)
                                 .arg(saved.fileName(), SaveSubdirectoryName(STR10), timeAndDate(saved.lastModified()));
    switch (Application::instance()->prompts().messageBox(this, EditorString(EditorText::SavedVersionCaption), question,
                                                          PromptIcon::Question, PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes:
        return saved.filePath();
    case PromptAnswer::No:
        return original;
    default:
        return std::nullopt;
    }
}

void TForm1::btn3Click()
{
    SaveLanguage();
}

TForm1::SaveOutcome TForm1::SaveLanguage()
{
    WaitForRunningSave();
    const auto job = std::make_shared<SaveJob>();
    QString target;
    std::function<void()> encodeAndWrite;
    // A save that fails is told and changes nothing: the user may free some room and
    // save again, so it is no reason to end the program.
    try {
        // The texts are taken first: a slot length that is no number stops the save
        // before anything is asked or written.
        LanguageSnapshot snapshot = TakeLanguageSnapshot(m_document->table(), ItemCount);
        const std::vector<qint32> over = ItemsOverTheirSlot(snapshot);
        if (!over.empty() && !AgreeToCutTexts(over))
            return SaveOutcome::Declined;
        MakeSaveDirectory(m_document->directory(), STR10);
        target = SaveTarget(m_document->directory(), STR10, m_document->openedName());
        job->target = target;
        // A link counts as an existing file, whatever it leads to: the save replaces the
        // link, never its target.
        const QFileInfo existing(target);
        const bool saved = existing.isFile() && !existing.isSymLink();
        if (saved || existing.isSymLink()) {
            const QString question =
                STR11 + u'\n'
                + (saved ? EditorString(EditorText::SavedAt).arg(target, timeAndDate(existing.lastModified()))
                         : target);
            if (Application::instance()->prompts().messageBox(this, STR12, question, PromptIcon::Question,
                                                              PromptButtons::YesNo)
                != PromptAnswer::Yes)
                return SaveOutcome::Declined;
        }
        // What is saved is what the grid shows: once nothing is left to ask, the texts
        // are cut there, as one step that undo takes back.
        if (!over.empty()) {
            CutToTheirSlots(over, snapshot);
            snapshot = TakeLanguageSnapshot(m_document->table(), ItemCount);
        }
        job->texts = snapshot.texts;
        // A save it replaces is kept outside the pack, right before it is replaced.
        const std::optional<QString> backups =
            saved ? std::optional(BackupFolder(m_document->directory())) : std::nullopt;
        encodeAndWrite = [snapshot = std::move(snapshot), target, backups, job] {
            job->encoded = EncodeLanguageSnapshot(snapshot);
            if (backups) {
                try {
                    KeepBackup(target, *backups, QFileInfo(target).fileName(), QDateTime::currentDateTime());
                } catch (const RuntimeError &error) {
                    job->backupFailure = error.message();
                    return;
                }
            }
            job->write();
        };
    } catch (const std::exception &error) {
        ShowApplicationError(error);
        return SaveOutcome::Failed;
    }
    const int index = m_document->historyIndex();
    if (!RunSave(std::move(encodeAndWrite), job, index))
        return SaveOutcome::Failed;
    if (!job->backupFailure)
        return SaveOutcome::Saved;
    const QString question = target + u"\n\n"_s + EditorString(EditorText::BackupFailed).arg(*job->backupFailure)
                             + u"\n\n"_s + EditorString(EditorText::BackupQuestion);
    if (Application::instance()->prompts().messageBox(this, EditorString(EditorText::BackupCaption), question,
                                                      PromptIcon::Warning, PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return SaveOutcome::Declined;
    const bool written = RunSave([job] { job->write(); }, job, index);
    return written ? SaveOutcome::Saved : SaveOutcome::Failed;
}

void TForm1::CutToTheirSlots(const std::vector<qint32> &items, const LanguageSnapshot &snapshot)
{
    std::vector<RowText> cut;
    for (const qint32 item : items) {
        const QString &text = snapshot.texts[static_cast<size_t>(item)];
        const SlotRoom slot = SlotRoomOf(snapshot.slotLengths[static_cast<size_t>(item) - 1], text);
        cut.push_back({item, CutToUnits(text, slot.room).toString()});
    }
    m_document->changeTexts(std::move(cut), EditorString(EditorText::CutStep));
}

bool TForm1::AgreeToCutTexts(const std::vector<qint32> &items)
{
    if (items.empty())
        return true;
    constexpr size_t ItemsNamed = 10;
    const QString list = ItemList(items, ItemsNamed);
    const QString question = items.size() == 1 ? EditorString(EditorText::CutOneText).arg(list)
                                               : EditorString(EditorText::CutTexts).arg(items.size()).arg(list);
    return Application::instance()->prompts().askToAct(this, EditorString(EditorText::CutCaption), question,
                                                       PromptIcon::Warning, EditorString(EditorText::CutButton))
           == PromptAnswer::Yes;
}

bool TForm1::RunSave(std::function<void()> work, const std::shared_ptr<SaveJob> &job, int index)
{
    const auto save = std::make_shared<BackgroundWork>(std::move(work));
    m_runningSave = save;
    connect(save.get(), &BackgroundWork::done, this,
            [this, work = save.get(), job, index] { SaveFinished(*work, *job, index); });
    const BusyCursor working(Qt::BusyCursor);
    save->waitWithEvents();
    return !save->failure();
}

void TForm1::SaveFinished(const BackgroundWork &save, const SaveJob &job, int index)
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
    if (!job.written)
        return;
    // A text changed while the file was written is not in it: the work stays modified
    // unless those changes are undone, and the journal keeps it.
    m_cleanTitle = STR13;
    m_document->markSaved(index);
    m_journal->saved(job.texts, job.target);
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
            // The changes are given up: their journal with them.
            m_journal->end();
            return true;
        }
    }
    return true;
}
