#pragma once

#include "CommandLine.h"
#include "TranslationMemory.h"

#include <QString>

// The options of the commands that read a translation memory (fill, export): --memory,
// as often as there are sources, and the names their files or languages go by.
void AddMemoryOptions(CommandLine &line);

bool MemoryGiven(const CommandLine &line);

// Adds every --memory source to `memory` and indexes it. A pack is read by the file
// names of the language and its reference (`languageFile`, `referenceFile`, "ru.gz"
// and "en.gz") unless --memory-language or --memory-reference names others; a TMX by
// the languages those names stand for.
void ReadMemory(TranslationMemory &memory, const CommandLine &line, const QString &languageFile,
                const QString &referenceFile);
