#include "DocumentJournal.h"

#include "FileBytes.h"
#include "FileIdentity.h"
#include "LanguageDocument.h"
#include "PackPaths.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"

#include <QDateTime>
#include <QFile>

namespace {

// A journal is written anew once it holds this many times the bytes of the changes it
// would then hold, and at least this many bytes.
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

void DocumentJournal::opened(const QString &source, const std::vector<qint32> &slotLengths)
{
    stop();
    m_told = false;
    m_path = JournalPath(m_document.directory(), m_document.openedName());
    m_header = JournalHeader{m_document.directory(), m_document.openedName(), FileIdentity(),
                             qint32(slotLengths.size()), LayoutHash(slotLengths)};
    // Reading the whole file to know it again takes a while for a big language: it is
    // done beside the editing, and changes made meanwhile wait for it in memory.
    m_identity = std::make_shared<FileIdentity>();
    m_identityWork =
        std::make_unique<BackgroundWork>([identity = m_identity, source] { *identity = IdentifyFile(source); });
    connect(m_identityWork.get(), &BackgroundWork::done, this, &DocumentJournal::identityFound);
    m_identityKnown = false;
    start(m_document.table().texts());
}

void DocumentJournal::start(const SharedTexts &base)
{
    m_active = true;
    m_base = base;
    m_journaled.assign(static_cast<size_t>(m_header.itemCount) + 1, false);
    m_compactedSize = 0;
}

void DocumentJournal::identityFound()
{
    // A file that cannot be read any more has no identity: a journal of it is taken
    // for one of another file.
    m_header.opened = m_identityWork->failure() ? FileIdentity() : *m_identity;
    m_identityKnown = true;
    if (m_changesWaiting)
        startWriterWithCurrent();
}

void DocumentJournal::saved(const SharedTexts &written, const FileIdentity &identity)
{
    if (!m_active)
        return;
    // What was being found is the identity of the file before the save.
    m_identityWork.reset();
    m_header.opened = identity;
    m_identityKnown = true;
    m_base = written;
    std::vector<JournalChange> since;
    if (JournalChange change = currentChanges(); !change.texts.empty())
        since.push_back(std::move(change));
    m_changesWaiting = false;
    std::vector<bool> journaled(m_journaled.size(), false);
    for (const JournalChange &change : since) {
        for (const RowText &entry : change.texts)
            journaled[static_cast<size_t>(entry.row)] = true;
    }
    m_journaled = std::move(journaled);
    if (since.empty()) {
        end();
        return;
    }
    // The new journal takes the old one's place only once it holds what came since.
    m_writer.reset();
    startWriter(std::move(since));
}

void DocumentJournal::end()
{
    if (m_writer) {
        m_writer->remove();
        m_writer.reset();
    } else if (!m_path.isEmpty()) {
        QFile::remove(m_path);
    }
    m_changesWaiting = false;
    m_journaled.assign(m_journaled.size(), false);
}

void DocumentJournal::stop()
{
    // Changes made before the file was known go to the disk all the same.
    if (m_changesWaiting && m_identityWork) {
        m_identityWork.reset();
        m_header.opened = *m_identity;
        startWriterWithCurrent();
    }
    m_identityWork.reset();
    m_writer.reset();
    m_changesWaiting = false;
    m_active = false;
}

void DocumentJournal::textsChanged(const std::vector<RowSpan> &spans)
{
    if (!m_active)
        return;
    const StringTable &table = m_document.table();
    JournalChange change;
    change.madeMsecs = QDateTime::currentMSecsSinceEpoch();
    for (const RowSpan &span : spans) {
        for (qint32 row = span.first; row < span.first + span.count; ++row) {
            if (static_cast<size_t>(row) >= m_journaled.size())
                continue;
            change.texts.push_back({row, table.cell(StringTable::TextColumn, row)});
            m_journaled[static_cast<size_t>(row)] = true;
        }
    }
    if (change.texts.empty())
        return;
    m_lastChangeMsecs = change.madeMsecs;
    write(std::move(change));
    compactWhenGrown();
}

void DocumentJournal::write(JournalChange change)
{
    if (m_writer)
        m_writer->append(std::move(change));
    else if (m_identityKnown)
        startWriter({std::move(change)});
    else
        m_changesWaiting = true;
}

void DocumentJournal::startWriter(std::vector<JournalChange> first)
{
    m_writer = std::make_unique<JournalWriter>(m_path, m_header, std::move(first));
    connect(m_writer.get(), &JournalWriter::failed, this, &DocumentJournal::tellFailure);
}

void DocumentJournal::startWriterWithCurrent()
{
    m_changesWaiting = false;
    if (JournalChange current = currentChanges(); !current.texts.empty())
        startWriter({std::move(current)});
}

void DocumentJournal::compactWhenGrown()
{
    if (!m_writer || m_writer->size() <= std::max(SmallestCompaction, GrowthBeforeCompaction * m_compactedSize))
        return;
    JournalChange current = currentChanges();
    m_compactedSize = JournalRecordSize(current);
    m_journaled.assign(m_journaled.size(), false);
    for (const RowText &entry : current.texts)
        m_journaled[static_cast<size_t>(entry.row)] = true;
    m_writer->rewrite(std::move(current));
}

JournalChange DocumentJournal::currentChanges() const
{
    const StringTable &table = m_document.table();
    JournalChange current;
    current.madeMsecs = m_lastChangeMsecs;
    for (size_t row = 1; row < m_journaled.size(); ++row) {
        if (!m_journaled[row])
            continue;
        const QString &text = table.cell(StringTable::TextColumn, int(row));
        if (row >= m_base.size() || m_base[row] != text)
            current.texts.push_back({qint32(row), text});
    }
    return current;
}

std::optional<DocumentJournal::Recovery> DocumentJournal::recovery(const QString &source) const
{
    if (!QFile::exists(m_path))
        return std::nullopt;
    std::optional<JournalContents> contents;
    try {
        contents = ReadJournal(LoadWholeFile(m_path));
    } catch (const RuntimeError &) {
        return std::nullopt;
    }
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

bool DocumentJournal::isWritten() const
{
    return !m_active || (!m_changesWaiting && (!m_writer || m_writer->sizeOnDisk() == m_writer->size()));
}

void DocumentJournal::tellFailure(const QString &message)
{
    if (m_told)
        return;
    m_told = true;
    emit failed(message);
}
