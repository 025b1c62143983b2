#include "RuntimeErrors.h"

#include <QDir>

RuntimeError::RuntimeError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

InOutError InOutError::readBeyondEndOfFile()
{
    return InOutError(QStringLiteral("Read beyond end of file"));
}

StreamReadError::StreamReadError() : RuntimeError(QStringLiteral("Stream read error")) {}

DecompressionError::DecompressionError() : RuntimeError(QStringLiteral("Error")) {}

FileOpenError::FileOpenError(const QString &path, const QString &reason)
    : RuntimeError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason))
{
}

FileCreateError::FileCreateError(const QString &path, const QString &reason)
    : RuntimeError(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason))
{
}

ConvertError::ConvertError(const QString &text)
    : RuntimeError(QStringLiteral("'%1' is not a valid integer value").arg(text))
{
}

IniWriteError::IniWriteError(const QString &path)
    : RuntimeError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path)))
{
}

GridError GridError::tooLarge()
{
    return GridError(QStringLiteral("Grid too large for operation"));
}

GridError GridError::indexOutOfRange()
{
    return GridError(QStringLiteral("Grid index out of range"));
}
