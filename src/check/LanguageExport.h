#pragma once

#include "ExchangeDocument.h"
#include "StringTable.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The names that go into an exchange file: "ru", "en" and "ru.gz".
struct ExportNames
{
    QString language;
    QString reference; // empty without a reference
    QString original;
};

struct LanguageExport
{
    ExchangeDocument document;
    // Items whose text UTF-8 cannot carry (a lone surrogate, a control character):
    // they go out untranslated, so that an import keeps their text as it is.
    std::vector<qint32> leftOut;
};

// Rows 1..itemCount of a language, each with its slot length from column 1 and its
// reference text (or its own text without a reference); every line break is "\n".
LanguageExport ExportLanguage(const StringTable &language, qint32 itemCount, const StringTable *reference,
                              const ExportNames &names);
