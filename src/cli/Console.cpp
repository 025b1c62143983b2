#include "Console.h"

#include <cstdio>

namespace {

void printLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

void PrintResult(const QString &line)
{
    printLine(stdout, line);
}

void PrintMessage(const QString &line)
{
    printLine(stderr, line);
}
