#pragma once

#include "MemoryFill.h"
#include "TranslationMemory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BackgroundWork;
class LanguageDocument;
class ReferenceTable;
class TranslationAids;

// The translation memory of the main window: the sources of [Memory], read whenever a
// language is shown with a reference, the reference changes or the sources do, and the
// open language's own rows with the same reference text beside them. The sources are read
// on a thread of their own, which reads only their files and the reference's texts, while
// the window goes on: it also tells which rows have only fuzzy matches, for a fill. The
// GUI thread takes what it read, and only the GUI thread looks anything up. Without a
// reference there is nothing to match, and nothing is read. It must go before the
// document and the aids do.
class WindowMemory : public QObject
{
    Q_OBJECT

public:
    WindowMemory(const LanguageDocument &document, const TranslationAids &aids);
    ~WindowMemory() override;

    const QStringList &sources() const { return m_sources; }
    // The sources from now on, read anew.
    void setSources(QStringList sources);

    // Whether the sources are being read.
    bool isReading() const { return m_reading != nullptr; }
    // Waits, with the window at work, until the sources are read.
    void waitUntilRead();

    // Up to five suggestions for the text of `row`, the best first; none without a
    // reference. Waits for sources still being read.
    std::vector<MemorySuggestion> suggestions(int row);
    // What a fill of the language's rows in `scope` would change, changing nothing;
    // nothing to fill without a reference. Waits for sources still being read.
    FillPlan planFill(FillScope scope);

signals:
    // The source `source` cannot be read, for the reason `message`. Each source is told
    // once from one opening of a language to the next.
    void sourceFailed(const QString &source, const QString &message);

private:
    struct Reading;

    void referenceChanged();
    // Reads the sources anew; a reading still running is left to end, and its memory
    // given up.
    void readSources();
    void startReading();
    void readingDone(const std::shared_ptr<Reading> &reading);
    void takeMemory(const std::shared_ptr<Reading> &reading);
    // The open language's rows as a source, made once for each reference.
    const OwnRows &ownRows();
    qint32 itemCount() const;

    const LanguageDocument &m_document;
    const TranslationAids &m_aids;
    QStringList m_sources;
    // The sources told as unreadable since the language was opened.
    QStringList m_told;
    // Null while the sources are read, and without a reference.
    std::shared_ptr<const TranslationMemory> m_memory;
    // Of the memory taken and the reference; null when the memory holds no pair.
    std::shared_ptr<const FuzzyOnlyRows> m_fuzzyOnly;
    std::unique_ptr<BackgroundWork> m_reading;
    // Counts the readings asked for: only the last one's memory is taken.
    quint64 m_readingsAsked = 0;
    std::unique_ptr<ReferenceTable> m_referenceTable;
    std::unique_ptr<OwnRows> m_ownRows;
};
