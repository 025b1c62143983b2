#include "DocumentJournal.h"

#include "EditorTexts.h"
#include "FileBytes.h"
#include "FileIdentity.h"
#include "LanguageDocument.h"
#include "PackPaths.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

// A journal is written anew once it has grown to this many times what it held when it
// was last written whole, and to at least this many bytes.
constexpr qint64 GrowthBeforeCompaction = 4;
constexpr qint64 SmallestCompaction = 64 * 1024;

} // namespace

DocumentJournal::DocumentJournal(const LanguageDocument &document) : m_document(document)
{
    connect(&document, &LanguageDocument::textsChanged, this, &DocumentJournal::textsChanged);
}

DocumentJournal::~DocumentJournal()
{
    stop();
}

void DocumentJournal::laidOut(const std::vector<qint32> &slotLengths)
{
    stop();
    m_layoutHash = std::make_shared<QByteArray>();
    m_layoutWork =
        std::make_unique<BackgroundWork>([hash = m_layoutHash, slotLengths] { *hash = LayoutHash(slotLengths); });
}

void DocumentJournal::opened(const QString &source)
{
    stop();
    m_told = false;
    m_path = JournalPath(m_document.directory(), m_document.openedName());
    m_header = JournalHeader{m_document.directory(),
                             m_document.openedName(),
                             FileIdentity(),
                             std::max(m_document.table().rowCount() - 1, 0),
                             {}};
    m_active = true;
    m_base = m_document.table().texts();
    m_journaled = {};
    m_anyJournaled = false;
    findIdentity(source);
}

void DocumentJournal::knowLayout()
{
    if (m_layoutWork)
        m_layoutWork.reset();
    if (m_layoutHash)
        m_header.layoutHash = *m_layoutHash;
}

void DocumentJournal::saved(const SharedTexts &written, const QString &file)
{
    if (!m_active)
        return;
    // The journal there holds every change since the file before, these among them: it
    // stays until its successor, which holds only what changed since this save, can take
    // its place.
    m_base = written;
    findIdentity(file);
}

void DocumentJournal::findIdentity(const QString &file)
{
    // Reading a whole big language to know it again takes a while: it is done beside the
    // editing. A file that cannot be read has no identity, and a journal of it is taken
    // for one of another file.
    m_identity = std::make_shared<FileIdentity>();
    m_identityWork =
        std::make_unique<BackgroundWork>([identity = m_identity, file] { *identity = IdentifyFile(file); });
    connect(m_identityWork.get(), &BackgroundWork::done, this, [this] {
        // Not deleted while it tells of its end.
        m_identityWork.release()->deleteLater();
        identityFound();
    });
}

void DocumentJournal::identityFound()
{
    m_header.opened = *m_identity;
    // A journal there began from the file before: one from this file takes its place
    // with the changes since, or none when nothing differs from it.
    const bool journalThere = m_writer != nullptr;
    m_writer.reset();
    if (JournalChange current = currentChanges(); !current.texts.empty())
        startWriter(std::move(current));
    else if (journalThere)
        QFile::remove(m_path);
}

void DocumentJournal::end()
{
    m_writer.reset();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_journaled = {};
    m_anyJournaled = false;
}

void DocumentJournal::stop()
{
    // What waited for the identity of its file goes to the disk all the same.
    if (m_identityWork) {
        m_identityWork.reset();
        identityFound();
    }
    m_writer.reset();
    m_active = false;
}

void DocumentJournal::textsChanged(const std::vector<RowSpan> &spans)
{
    if (!m_active)
        return;
    if (m_journaled.empty())
        m_journaled.assign(static_cast<size_t>(m_header.itemCount) + 1, false);
    const StringTable &table = m_document.table();
    const auto inJournal = [this](qint32 row) { return row >= 0 && size_t(row) < m_journaled.size(); };
    qint64 rows = 0;
    qint64 units = 0;
    for (const RowSpan &span : spans) {
        for (qint32 row = span.first; row < span.first + span.count; ++row) {
            if (!inJournal(row))
                continue;
            ++rows;
            units += table.cell(StringTable::TextColumn, row).size();
            m_journaled[size_t(row)] = true;
        }
    }
    if (rows == 0)
        return;
    m_anyJournaled = true;
    m_lastChangeMsecs = QDateTime::currentMSecsSinceEpoch();
    // A change that makes the journal grow past its compaction is not gathered twice: the
    // journal is written anew at once, the change among the texts that differ from the file.
    if (m_writer && !m_identityWork && outgrows(m_writer->size() + JournalRecordSize(rows, units))) {
        compact();
        return;
    }
    JournalChange change;
    change.madeMsecs = m_lastChangeMsecs;
    ReserveRowTexts(change.texts, size_t(rows));
    for (const RowSpan &span : spans) {
        for (qint32 row = span.first; row < span.first + span.count; ++row) {
            if (inJournal(row))
                change.texts.push_back({row, table.cell(StringTable::TextColumn, row)});
        }
    }
    // While the identity of the file is being found, a journal of the file before (which
    // holds what is to come and more) takes the change; otherwise it waits in the table.
    if (m_writer) {
        m_writer->append(std::move(change));
        compactWhenGrown();
    } else if (!m_identityWork) {
        startWriter(std::move(change));
    }
}

void DocumentJournal::startWriter(JournalChange first)
{
    knowLayout();
    m_writer = std::make_unique<JournalWriter>(m_path, m_header, std::vector<JournalChange>{std::move(first)});
    m_compactedSize = m_writer->size();
    connect(m_writer.get(), &JournalWriter::failed, this, &DocumentJournal::tellFailure);
}

void DocumentJournal::compactWhenGrown()
{
    if (!m_identityWork && outgrows(m_writer->size()))
        compact();
}

bool DocumentJournal::outgrows(qint64 size) const
{
    return size > std::max(SmallestCompaction, GrowthBeforeCompaction * m_compactedSize);
}

void DocumentJournal::compact()
{
    m_writer->rewrite(currentChanges());
    m_compactedSize = m_writer->size();
}

JournalChange DocumentJournal::currentChanges()
{
    JournalChange current;
    current.madeMsecs = m_lastChangeMsecs;
    if (!m_anyJournaled)
        return current;
    const StringTable &table = m_document.table();
    ReserveRowTexts(current.texts, size_t(std::count(m_journaled.begin(), m_journaled.end(), true)));
    for (size_t row = 1; row < m_journaled.size(); ++row) {
        if (!m_journaled[row])
            continue;
        const QString &text = table.cell(StringTable::TextColumn, int(row));
        if (row >= m_base.size() || m_base[row] != text)
            current.texts.push_back({qint32(row), text});
        else
            m_journaled[row] = false;
    }
    m_anyJournaled = !current.texts.empty();
    return current;
}

bool DocumentJournal::isWritten() const
{
    if (!m_active)
        return true;
    if (m_identityWork)
        return !m_anyJournaled && !m_writer;
    return !m_writer || m_writer->sizeOnDisk() == m_writer->size();
}

std::optional<DocumentJournal::Recovery> DocumentJournal::recovery(const QString &source)
{
    if (!QFile::exists(m_path))
        return std::nullopt;
    std::optional<JournalContents> contents;
    try {
        contents = ReadJournal(LoadWholeFile(m_path));
    } catch (const RuntimeError &) {
        return std::nullopt;
    }
    knowLayout();
    if (!contents || contents->header.packDirectory != m_header.packDirectory
        || contents->header.languageFile != m_header.languageFile || contents->header.itemCount != m_header.itemCount
        || contents->header.layoutHash != m_header.layoutHash)
        return std::nullopt;
    const StringTable &table = m_document.table();
    Recovery recovery;
    recovery.lastChangeMsecs = contents->lastChangeMsecs;
    for (const auto &[row, text] : contents->texts) {
        const std::optional<SlotRoom> slot = TrySlotRoomOfRow(table, row);
        if (!slot)
            continue;
        // Never more than the slot holds, nor half a character.
        QString kept = CutToUnits(text, slot->room).toString();
        if (kept != table.cell(StringTable::TextColumn, row))
            recovery.texts.push_back({row, std::move(kept)});
    }
    if (recovery.texts.empty())
        return std::nullopt;
    try {
        recovery.fileChanged = contents->header.opened != IdentifyFile(source);
    } catch (const RuntimeError &) {
        recovery.fileChanged = true;
    }
    return recovery;
}

void DocumentJournal::tellFailure(const QString &folder, const QString &reason)
{
    if (m_told)
        return;
    m_told = true;
    emit failed(EditorString(EditorText::JournalFailed).arg(folder, reason));
}
