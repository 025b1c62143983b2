/*
 * Declares the memory options and fills a translation memory from the sources they name.
 * ReadMemory settles one pair of names, by default from the command's own language files, and uses
 * it for every source.
 */
#include "MemoryOptions.h"

#include "MemorySource.h"
#include "Pack.h"

using namespace Qt::StringLiterals;

void AddMemoryOptions(CommandLine &line)
{
    line.addOption({u"memory"_s,
                    u"A source of translations, as often as there are sources: a pack directory (an "_s
                    u"older firmware's), read by the files of the same names as LANG and the reference, "_s
                    u"or a TMX file."_s,
                    u"SOURCE"_s});
    line.addOption({u"memory-language"_s,
                    u"The language of the memory's translations: the file of a pack source, the xml:lang "_s
                    u"of a TMX; by default the name of LANG."_s,
                    u"NAME"_s});
    line.addOption({u"memory-reference"_s,
                    u"The language of the memory's sources, as --memory-language; by default the name of "_s
                    u"the reference."_s,
                    u"NAME"_s});
}

bool MemoryGiven(const CommandLine &line)
{
    return line.isSet(u"memory"_s);
}

void ReadMemory(TranslationMemory &memory, const CommandLine &line, const QString &languageFile,
                const QString &referenceFile)
{
    // "ru" finds ru.gz in a pack and is the xml:lang of a TMX.
    MemorySourceNames names{LanguageName(languageFile), LanguageName(referenceFile)};
    // Each name is replaced on its own: for ru.gz and en.gz, --memory-language uk gives "uk" and
    // "en".
    if (line.isSet(u"memory-language"_s))
        names.language = line.value(u"memory-language"_s);
    if (line.isSet(u"memory-reference"_s))
        names.reference = line.value(u"memory-reference"_s);
    // Sources are added in the order in which values() lists them, that of the command line.
    for (const QString &source : line.values(u"memory"_s))
        AddMemorySource(memory, source, names);
    // Must follow the last source, because this call indexes what has been added.
    memory.finish();
}
