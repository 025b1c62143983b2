/*
 * Picks the command named by the first argument, runs it and turns its outcome into the exit
 * status of the program. Commands return a status for what they found and throw for what stopped
 * them; runCommandLine maps each exception to a message and a status. RunKorvexPack wraps this and
 * has the last word, because it also asks whether the printed results arrived.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "Console.h"
#include "RuntimeErrors.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <new>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Command
{
    QString name;
    QString summary;
    std::function<int(const QStringList &)> run;
};

// The one list of commands, used both for the lookup and for the help text, so a new entry shows
// up in both.
const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
        {u"info"_s, u"strings, languages and slot statistics of a pack"_s, RunInfo},
        {u"check"_s, u"the findings of one language, optionally against a reference"_s, RunCheck},
        {u"export"_s, u"a language to XLIFF 1.2, PO, CSV or TMX, with every slot's limit"_s, RunExport},
        {u"import"_s, u"translations from XLIFF, PO or CSV into a new language file"_s, RunImport},
        {u"replace"_s, u"find and replace in the texts of a language, never past a slot"_s, RunReplace},
        {u"fill"_s, u"translations from older packs or TMX files, matched by their source"_s, RunFill},
    };
    return all;
}

QString overview()
{
    QString text = u"Usage: korvex-pack COMMAND [ARGUMENTS]\n\n"_s
                   u"Checks, exports, imports and edits the languages of a phone's language pack.\n\nCommands:\n"_s;
    // The width of -7 pads each name on the right to 7 characters, the length of "replace", the
    // longest name; a longer one would need a larger width to keep the summaries aligned.
    for (const Command &command : commands())
        text += u"  %1  %2\n"_s.arg(command.name, -7).arg(command.summary);
    text += u"\n'korvex-pack COMMAND --help' tells more about each.\n"_s
            u"Exit status: 0 done and nothing found, 1 errors or warnings found, rows refused or\n"_s
            u"texts left that would not fit, 2 wrong usage, 3 a file that cannot be read or written."_s;
    return text;
}

int usageFailed(const QString &command, const QString &reason)
{
    PrintMessage(u"korvex-pack %1: %2\nTry 'korvex-pack %1 --help'."_s.arg(command, reason));
    return ExitUsage;
}

// What a failure that is no usage error says; the library's own name for running out
// of memory means nothing to a user.
int runCommandLine(const QStringList &arguments)
{
    // The same text as for --help, but as a message and with the status of wrong usage, since no
    // command was given.
    if (arguments.isEmpty()) {
        PrintMessage(overview());
        return ExitUsage;
    }
    const QString &name = arguments.front();
    if (name == u"--help" || name == u"-h" || name == u"help") {
        // "help import" is run as "import --help". The recursion ends even for "help help", which
        // becomes "help --help", then "--help --help", and that prints the overview.
        if (arguments.size() > 1 && name == u"help")
            return runCommandLine({arguments[1], u"--help"_s});
        PrintResult(overview());
        return ExitDone;
    }
    // Names must match exactly, letter case included.
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command &candidate) { return candidate.name == name; });
    if (command == commands().end()) {
        PrintMessage(u"korvex-pack: unknown command \"%1\"; 'korvex-pack --help' lists them"_s.arg(name));
        return ExitUsage;
    }
    // Handlers are tried from the top, so the two that mean wrong usage must stay above the
    // general one, which gives the status of a failed file to everything else derived from
    // std::exception.
    try {
        return command->run(arguments.mid(1));
    } catch (const UsageError &error) {
        return usageFailed(name, error.message);
    } catch (const UnknownLanguageError &error) {
        return usageFailed(name, error.message());
    } catch (const std::exception &error) {
        PrintMessage(u"korvex-pack %1: %2"_s.arg(name, ExceptionMessage(error)));
        return ExitFileFailed;
    }
}

} // namespace

int RunKorvexPack(const QStringList &arguments)
{
    const int status = runCommandLine(arguments);
    // Asked after the command has printed its results. Lost output, as on a full disk, replaces
    // whatever status the command returned, so a script cannot take cut-off results for whole
    // ones.
    const QString writeError = ResultsWriteError();
    if (!writeError.isEmpty()) {
        PrintMessage(u"korvex-pack: the results cannot be written to standard output: %1"_s.arg(writeError));
        return ExitFileFailed;
    }
    return status;
}
