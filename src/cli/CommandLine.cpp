/*
 * Wraps Qt's command-line parser for one command: the options and positional arguments are
 * declared first, then parse reads the arguments, and only after that do the queries have
 * something to answer. Wrong usage comes out as UsageError.
 */
#include "CommandLine.h"

#include "Console.h"
#include "Counted.h"

using namespace Qt::StringLiterals;

CommandLine::CommandLine(const QString &synopsis, const QString &description) : m_synopsis(synopsis)
{
    m_parser.setApplicationDescription(description);
    // With this mode "-format json" means the same as "--format json" and is not split into
    // single-letter options.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(QCommandLineOption({u"h"_s, u"help"_s}, u"Shows this help."_s));
}

void CommandLine::addPositional(const QString &name, const QString &description)
{
    m_parser.addPositionalArgument(name, description);
    ++m_positionalCount;
}

bool CommandLine::parse(const QStringList &arguments)
{
    // QCommandLineParser skips the first argument, the program's name.
    if (!m_parser.parse(QStringList{u"korvex-pack"_s} + arguments))
        throw UsageError{m_parser.errorText()};
    // Asked before the arguments are counted, so that --help works without the positional
    // arguments the command otherwise needs.
    if (m_parser.isSet(u"help"_s)) {
        PrintResult(helpText());
        return false;
    }
    m_positional = m_parser.positionalArguments();
    if (m_positional.size() != m_positionalCount)
        throw UsageError{u"%1 expected, %2 given"_s.arg(Counted(m_positionalCount, u"argument", u"arguments"))
                             .arg(m_positional.size())};
    return true;
}

QString CommandLine::helpText() const
{
    // The parser's first line names the program's file; ours gives the whole synopsis.
    QString text = m_parser.helpText();
    // Cuts off everything up to the first line break and puts the synopsis there instead.
    const qsizetype lineEnd = text.indexOf(u'\n');
    return u"Usage: "_s + m_synopsis + u"\n\n"_s + text.mid(lineEnd).trimmed();
}
