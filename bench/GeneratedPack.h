#pragma once

#include "StringTable.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>

// A big pack for the benchmarks: slot lengths between 8 and 120 code units, each
// text filling its slot to a random length with Latin, Cyrillic, Greek, CJK and
// characters outside the Basic Multilingual Plane.
struct GeneratedPack
{
    qint32 itemCount = 0;
    std::unique_ptr<MemoryStringTable> table; // laid out and filled
    QByteArray indexFile;                     // HeaderInfo.bin
    QByteArray plain;                         // decompressed language file
    QByteArray languageFile;                  // compressed language file

    // With a `commonWord`, nine texts in ten begin with it.
    static GeneratedPack make(qint32 itemCount, const QString &commonWord = {}, quint32 seed = 1);

    static constexpr QStringView LanguageFileName = u"bench.gz";
    // Writes HeaderInfo.bin and the language file LanguageFileName into `directory`.
    void writePack(const QString &directory) const;

    // Another language of the same layout, to show beside the language file as its
    // reference: one text in ten is the language's own, the others are new.
    static constexpr QStringView ReferenceFileName = u"reference.gz";
    QByteArray referenceFile(quint32 seed = 2) const;
};

// The bytes of a file the benchmark wrote; a file that cannot be read ends it.
QByteArray ReadBenchFile(const QString &path);
void WriteBenchFile(const QString &path, const QByteArray &bytes);

// Peak and current resident memory of this process, in bytes, from /proc/self/status.
struct ResidentMemory
{
    qint64 current = 0;
    qint64 peak = 0;

    static ResidentMemory now();
    // Makes the next reading's peak start from the current resident size.
    static void resetPeak();
};
