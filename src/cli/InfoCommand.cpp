/*
 * Prints the figures of a pack, first those of its slots and then one line for each language. The
 * slot figures come from the index alone, while the language lines need each file read and
 * checked. A language that fails is reported and skipped, and the exit status remembers it.
 */
#include "CheckEngine.h"
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "Pack.h"
#include "RuntimeErrors.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int RunInfo(const QStringList &arguments)
{
    CommandLine line(u"korvex-pack info PACK"_s,
                     u"Shows how many strings a pack has, its languages and its slots (the units of all\n"_s
                     u"slots, the longest slot, the slots of 0 or less) and, for each language, how many\n"_s
                     u"texts are filled and empty and how many UTF-16 code units they use and leave free."_s);
    line.addPositional(u"PACK"_s, u"The pack directory, which holds HeaderInfo.bin and the *.gz languages."_s);
    if (!line.parse(arguments))
        return ExitDone;

    const Pack pack = Pack::open(line.positional()[0]);
    const std::vector<qint32> &slotLengths = pack.index().slotLengths;
    // Summed as 64-bit, with slots of 0 or less left out. Slots of 10, -1, 0 and 25 give 35 units,
    // a longest slot of 25 and 2 slots of 0 or less.
    qint64 units = 0;
    for (const qint32 length : slotLengths)
        units += std::max<qint32>(length, 0);
    const QStringList languages = pack.languageFiles();
    PrintResult(u"strings: %1"_s.arg(pack.itemCount()));
    PrintResult(u"languages: %1"_s.arg(languages.size()));
    PrintResult(u"slot units: %1"_s.arg(units));
    // The list must not be empty here, as max_element would then return end().
    PrintResult(u"longest slot: %1"_s.arg(*std::max_element(slotLengths.begin(), slotLengths.end())));
    PrintResult(u"slots of 0 or less: %1"_s.arg(
        std::count_if(slotLengths.begin(), slotLengths.end(), [](qint32 length) { return length <= 0; })));

    int status = ExitDone;
    for (const QString &file : languages) {
        // The try stands inside the loop, so one damaged file does not hide the figures of the
        // languages after it.
        try {
            // Only the counts of the check are used; what it finds wrong with the texts is not
            // shown here.
            const LanguageCounts counts = CheckLanguage(*pack.readLanguage(file), pack.itemCount()).counts;
            PrintResult(u"%1: %2 filled, %3 empty, %4 units used, %5 free"_s.arg(LanguageName(file))
                            .arg(counts.filled)
                            .arg(counts.empty)
                            .arg(counts.unitsUsed)
                            .arg(counts.unitsFree));
        } catch (const RuntimeError &error) {
            PrintMessage(u"korvex-pack info: "_s + error.message());
            // Nothing sets the status back, so a later language that reads well does not cover the
            // failure.
            status = ExitFileFailed;
        }
    }
    return status;
}
