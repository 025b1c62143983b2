#pragma once

#include <QByteArrayView>
#include <QString>

// Results go to standard output, messages to standard error, both as UTF-8 lines.
void PrintResult(const QString &line);
void PrintMessage(const QString &line);

// Bytes of a result as they stand, such as a JSON document.
void WriteResult(QByteArrayView bytes);

// Sends what standard output still holds in its buffer. Empty when every result got
// through, else the system's reason for the first that did not ("No space left on
// device"): a result that was lost must not pass for one that was given.
QString ResultsWriteError();
