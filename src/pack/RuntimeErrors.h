#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The run-time errors of the editor. Every one carries the exact message the user
// sees after "Application error: "; the subclasses only tell the kinds apart.
class RuntimeError : public std::exception
{
public:
    explicit RuntimeError(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Input/output errors of the file layer ("Read beyond end of file", a failed directory creation).
class InOutError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
    static InOutError readBeyondEndOfFile();
};

// Reading past the end of a memory stream.
class StreamReadError : public RuntimeError
{
public:
    StreamReadError();
};

// The inflater rejected the data; its message is just "Error".
class DecompressionError : public RuntimeError
{
public:
    DecompressionError();
};

class FileOpenError : public RuntimeError
{
public:
    FileOpenError(const QString &path, const QString &reason);
};

class FileCreateError : public RuntimeError
{
public:
    FileCreateError(const QString &path, const QString &reason);
};

// A text that the strict integer conversion refuses.
class ConvertError : public RuntimeError
{
public:
    explicit ConvertError(const QString &text);
};

// Writing a profile (INI) file failed.
class IniWriteError : public RuntimeError
{
public:
    explicit IniWriteError(const QString &path);
};

class GridError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
    static GridError tooLarge();
    static GridError indexOutOfRange();
};

// A language that a pack does not have, named by the user; the message lists those it has.
// The command line tells it as wrong usage.
class UnknownLanguageError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

// The text an exception shows the user: a run-time error's own message; "Out of memory"
// for a failed allocation, whose library name means nothing to a user.
QString ExceptionMessage(const std::exception &error);
