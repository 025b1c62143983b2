#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// How korvex-pack ends.
enum ExitStatus : int {
    ExitDone = 0,      // done, and nothing found
    ExitFound = 1,     // errors or warnings found, rows refused, or texts left that would not fit
    ExitUsage = 2,     // wrong usage
    ExitFileFailed = 3 // a file that cannot be read or written
};

// A command line that korvex-pack cannot run; the message says why.
struct UsageError
{
    QString message;
};

// The arguments of one command: its positional arguments and options, and its --help.
class CommandLine
{
public:
    CommandLine(const QString &synopsis, const QString &description);

    void addPositional(const QString &name, const QString &description);
    void addOption(const QCommandLineOption &option) { m_parser.addOption(option); }

    // Parses the arguments after the command's name. False when --help was given, whose
    // text is then on standard output. Unknown options or a wrong number of positional
    // arguments raise UsageError.
    bool parse(const QStringList &arguments);

    const QStringList &positional() const { return m_positional; }
    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }
    // Every value of an option that may be given more than once, in their order.
    QStringList values(const QString &name) const { return m_parser.values(name); }

    QString helpText() const;

private:
    QCommandLineParser m_parser;
    QString m_synopsis;
    qsizetype m_positionalCount = 0;
    QStringList m_positional;
};
