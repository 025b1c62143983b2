#pragma once

#include "CommandLine.h"
#include "ExchangeFormat.h"

#include <QString>

#include <optional>

// The --format option of import.
QCommandLineOption ExchangeFormatOption();

// The format that --format names, or else the file's extension names; UsageError
// when neither does.
ExchangeFormat ChosenExchangeFormat(const CommandLine &line, const QString &path);

// The --format option of export, which writes a TMX memory as well.
QCommandLineOption ExportFormatOption();

// As ChosenExchangeFormat, with "tmx" and the extension .tmx besides: nothing for TMX.
std::optional<ExchangeFormat> ChosenExportFormat(const CommandLine &line, const QString &path);
