#pragma once

#include <QString>

// Results go to standard output, messages to standard error, both as UTF-8 lines.
void PrintResult(const QString &line);
void PrintMessage(const QString &line);
