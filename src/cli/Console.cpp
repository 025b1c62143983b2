/*
 * Writes results and messages as UTF-8 and remembers the first failure on standard output, which
 * ResultsWriteError reports after a last flush.
 */
#include "Console.h"

#include <cerrno>
#include <cstdio>

namespace {

// errno of the first write to standard output that failed; 0 while none has.
int resultsError = 0;

void writeTo(std::FILE *stream, QByteArrayView bytes)
{
    const size_t size = static_cast<size_t>(bytes.size());
    // A failed message on standard error is not recorded, and a later failure does not replace the
    // first reason.
    if (std::fwrite(bytes.data(), 1, size, stream) != size && stream == stdout && resultsError == 0)
        resultsError = errno;
}

} // namespace

void PrintResult(const QString &line)
{
    writeTo(stdout, QByteArray(line.toUtf8() + '\n'));
}

void PrintMessage(const QString &line)
{
    writeTo(stderr, QByteArray(line.toUtf8() + '\n'));
}

void WriteResult(QByteArrayView bytes)
{
    writeTo(stdout, bytes);
}

QString ResultsWriteError()
{
    // Buffered bytes may fail only when they are flushed.
    if (std::fflush(stdout) != 0 && resultsError == 0)
        resultsError = errno;
    // The stream can be marked as failed though errno gave no reason; EIO then stands in, so the
    // loss is still told.
    if (resultsError == 0 && std::ferror(stdout))
        resultsError = EIO;
    return resultsError == 0 ? QString() : qt_error_string(resultsError);
}
