#pragma once

#include "ExchangeDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

enum class ExchangeFormat { Xliff, Po, Csv };

// "xliff" or "xlf", "po", "csv", in any letter case.
std::optional<ExchangeFormat> ExchangeFormatNamed(QStringView name);

// The format that a file's extension names: .xlf/.xliff, .po, .csv.
std::optional<ExchangeFormat> ExchangeFormatOfFile(const QString &path);

QByteArray SaveExchange(ExchangeFormat format, const ExchangeDocument &document);
ExchangeDocument LoadExchange(ExchangeFormat format, const QByteArray &bytes, const QString &fileName);
