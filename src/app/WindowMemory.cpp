#include "WindowMemory.h"

#include "BackgroundWork.h"
#include "BusyCursor.h"
#include "LanguageDocument.h"
#include "MemorySource.h"
#include "ReferenceTable.h"
#include "RuntimeErrors.h"
#include "SlotRoom.h"
#include "TranslationAids.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The name a source knows a language by: a pack's file of that name, whatever its
// extension's case, and a TMX's xml:lang of it ("ru" of ru.gz).
QString languageName(const QString &file)
{
    const QString extension = u".gz"_s;
    return file.endsWith(extension, Qt::CaseInsensitive) ? file.chopped(extension.size()) : file;
}

} // namespace

// What one reading takes to its thread and brings back: it touches no table and no widget.
struct WindowMemory::Reading
{
    quint64 number = 0;
    QStringList sources;
    MemorySourceNames names;
    // Shared, so that a change of the reference while this runs leaves them alive.
    std::shared_ptr<const LanguageTexts> reference;
    TranslationMemory memory;
    FuzzyOnlyRows fuzzyOnly;                           // of the reference's rows, once the memory holds a pair
    std::vector<std::pair<QString, QString>> failures; // a source and why it cannot be read

    void run()
    {
        for (const QString &source : sources) {
            // A source that fails halfway adds nothing.
            TranslationMemory pairs;
            try {
                AddMemorySource(pairs, source, names);
            } catch (const std::exception &error) {
                failures.emplace_back(source, ExceptionMessage(error));
                continue;
            }
            memory.addMemory(std::move(pairs));
        }
        memory.finish();
        if (memory.size() > 0)
            fuzzyOnly = FuzzyOnlyRows(memory, reference->itemCount(), [this](int row) { return reference->text(row); });
    }
};

WindowMemory::WindowMemory(const LanguageDocument &document, const TranslationAids &aids)
    : m_document(document), m_aids(aids)
{
    connect(&aids, &TranslationAids::referenceChanged, this, &WindowMemory::referenceChanged);
    connect(&document, &LanguageDocument::opened, this, [this] { m_told.clear(); });
}

WindowMemory::~WindowMemory() = default;

void WindowMemory::setSources(QStringList sources)
{
    m_sources = std::move(sources);
    readSources();
}

void WindowMemory::referenceChanged()
{
    // The own rows are indexed by the reference's texts, in the language's layout, and
    // both may be gone.
    m_ownRows.reset();
    m_referenceTable.reset();
    readSources();
}

void WindowMemory::readSources()
{
    ++m_readingsAsked;
    m_memory.reset();
    m_fuzzyOnly.reset();
    if (!m_aids.hasReference() || m_reading)
        return;
    startReading();
}

void WindowMemory::startReading()
{
    const auto reading = std::make_shared<Reading>();
    reading->number = m_readingsAsked;
    reading->sources = m_sources;
    reading->names = {languageName(m_document.languageShown()), languageName(m_aids.referenceName())};
    reading->reference = m_aids.sharedReference();
    if (m_sources.isEmpty()) {
        reading->run();
        takeMemory(reading);
        return;
    }
    m_reading = std::make_unique<BackgroundWork>([reading] { reading->run(); });
    connect(m_reading.get(), &BackgroundWork::done, this, [this, reading] { readingDone(reading); });
}

void WindowMemory::readingDone(const std::shared_ptr<Reading> &reading)
{
    // Its thread has ended; whoever waits for it still holds it until the event loop
    // takes it.
    m_reading.release()->deleteLater();
    if (reading->number != m_readingsAsked) {
        if (m_aids.hasReference())
            startReading();
        return;
    }
    takeMemory(reading);
    for (const auto &[source, message] : reading->failures) {
        if (m_told.contains(source))
            continue;
        m_told.append(source);
        emit sourceFailed(source, message);
    }
}

void WindowMemory::takeMemory(const std::shared_ptr<Reading> &reading)
{
    m_memory = std::shared_ptr<const TranslationMemory>(reading, &reading->memory);
    if (reading->fuzzyOnly.itemCount() > 0)
        m_fuzzyOnly = std::shared_ptr<const FuzzyOnlyRows>(reading, &reading->fuzzyOnly);
    // The first suggestions come as quickly as the next ones once sources were read
    // beside the window. Without sources this runs within OPEN, which must not wait for
    // the language's own rows: they are indexed at the first lookup.
    if (!reading->sources.isEmpty())
        ownRows();
}

void WindowMemory::waitUntilRead()
{
    if (!m_reading)
        return;
    const BusyCursor busy;
    // A reading that ends after the sources changed again starts the next one.
    while (m_reading)
        m_reading->waitWithEvents();
}

qint32 WindowMemory::itemCount() const
{
    return std::max(m_document.table().rowCount() - StringGridModel::FixedRowCount, 0);
}

const OwnRows &WindowMemory::ownRows()
{
    if (!m_ownRows) {
        m_referenceTable = std::make_unique<ReferenceTable>(m_document.table(), m_aids.reference());
        m_ownRows =
            std::make_unique<OwnRows>(*m_referenceTable, m_document.table(), itemCount(), m_document.languageShown());
    }
    return *m_ownRows;
}

std::vector<MemorySuggestion> WindowMemory::suggestions(int row)
{
    waitUntilRead();
    if (!m_memory || row < StringGridModel::FixedRowCount || row > itemCount())
        return {};
    const OwnRows &own = ownRows();
    const qint32 slot = TrySlotLengthOfRow(m_document.table(), row).value_or(0);
    return SuggestFromMemory(*m_memory, &own, QueryOfRow(*m_referenceTable, itemCount(), row), slot);
}

FillPlan WindowMemory::planFill(FillScope scope)
{
    waitUntilRead();
    if (!m_memory)
        return {};
    const OwnRows &own = ownRows();
    return PlanFill(m_document.table(), *m_referenceTable, itemCount(), *m_memory, &own, scope, m_fuzzyOnly.get());
}
