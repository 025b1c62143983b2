#pragma once

#include "BackgroundWork.h"
#include "JournalWriter.h"
#include "SharedTexts.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class LanguageDocument;

// The recovery journal of the open language. Every change the document takes (a step,
// an undo, a redo) goes to a JournalWriter with the texts of its rows after it, so that
// a program killed at any moment loses none; the writer puts each on the disk within a
// second, on a thread of its own, and no keystroke waits for it. A journal knows the
// file whose texts it starts from: opened, or written by the last SAVE. It begins with
// the first change after that and is written anew, with only the texts that differ from
// that file, once it has grown several times their size.
class DocumentJournal : public QObject
{
    Q_OBJECT

public:
    explicit DocumentJournal(const LanguageDocument &document);
    ~DocumentJournal() override;

    // A new pack, laid out with `slotLengths`: no language is open, and nothing more is
    // journaled until one is. A journal there stays where it is. The layout's hash, which
    // a journal names, is found on a thread of its own meanwhile.
    void laidOut(const std::vector<qint32> &slotLengths);
    // The texts of the document are those of `source` now, just opened: a journal of them
    // begins at its first change. The file's identity is found on a thread of its own
    // meanwhile.
    void opened(const QString &source);
    // SAVE wrote the texts `written` into `file`: the journal goes on from there,
    // holding only the changes made since the save took its texts.
    void saved(const SharedTexts &written, const QString &file);
    // The user has decided about the changes so far (No to saving or to recovering them):
    // the journal is removed, and the changes that come next begin a new one.
    void end();

    // Whether every change so far is in the journal's file, forced to the disk.
    bool isWritten() const;

    // What a journal left by an earlier run holds for the language just opened from
    // `source`: the texts it would change, each cut to its slot, and when they were last
    // changed; nothing when there is no journal of this pack, language and layout, or it
    // would change no text.
    struct Recovery
    {
        std::vector<RowText> texts;
        qint64 lastChangeMsecs = 0;
        bool fileChanged = false; // the file is not what it was when the journal began
    };
    std::optional<Recovery> recovery(const QString &source);

signals:
    // The journal cannot be written: told once for each language opened.
    void failed(const QString &message);

private:
    void textsChanged(const std::vector<RowSpan> &spans);
    // Writes what waits and stops: no language is journaled until the next one opens.
    void stop();
    // The layout's hash in the header, once found.
    void knowLayout();
    void findIdentity(const QString &file);
    // The journal goes on from the file whose identity has been found.
    void identityFound();
    void startWriter(JournalChange first);
    void compactWhenGrown();
    // Whether a journal of `size` bytes is to be written anew with the changes alone.
    bool outgrows(qint64 size) const;
    void compact();
    // The rows journaled that differ from the base now, with their texts; the rows of
    // what it gives are those journaled from then on.
    JournalChange currentChanges();
    void tellFailure(const QString &folder, const QString &reason);

    const LanguageDocument &m_document;
    bool m_active = false;
    QString m_path;
    JournalHeader m_header;
    std::shared_ptr<QByteArray> m_layoutHash;
    std::unique_ptr<BackgroundWork> m_layoutWork;
    // The identity of the file the texts come from, being found on a thread of its own.
    std::shared_ptr<FileIdentity> m_identity;
    std::unique_ptr<BackgroundWork> m_identityWork;
    std::unique_ptr<JournalWriter> m_writer;
    // The texts of the file the journal goes from.
    SharedTexts m_base;
    // By row, whether it changed since the base; empty before the first change.
    std::vector<bool> m_journaled;
    bool m_anyJournaled = false;
    // What the journal held when it began or was last written anew.
    qint64 m_compactedSize = 0;
    qint64 m_lastChangeMsecs = 0;
    bool m_told = false;
};
