/*
 * Builds the message of each kind of run-time error as it is constructed, so that catching code
 * can show it as it is or tell the kind by type. ExceptionMessage turns any standard exception
 * into text for the user.
 */
#include "RuntimeErrors.h"

#include <QDir>

#include <new>

// The UTF-8 copy is made from m_message, as the parameter has been moved from by then. what()
// points into that copy, so its result lives as long as the error.
RuntimeError::RuntimeError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

InOutError InOutError::readBeyondEndOfFile()
{
    return InOutError(QStringLiteral("Read beyond end of file"));
}

StreamReadError::StreamReadError() : RuntimeError(QStringLiteral("Stream read error"))
{
}

DecompressionError::DecompressionError() : RuntimeError(QStringLiteral("Error"))
{
}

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

QString ExceptionMessage(const std::exception &error)
{
    // The message is taken as a QString, with no detour through the UTF-8 of what().
    if (const auto *runtimeError = dynamic_cast<const RuntimeError *>(&error))
        return runtimeError->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("Out of memory");
    return QString::fromUtf8(error.what());
}
