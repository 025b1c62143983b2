#pragma once

#include "CommandLine.h"
#include "ExchangeFormat.h"

#include <QString>

// The --format option of export and import.
QCommandLineOption ExchangeFormatOption();

// The format that --format names, or else the file's extension names; UsageError
// when neither does.
ExchangeFormat ChosenExchangeFormat(const CommandLine &line, const QString &path);
