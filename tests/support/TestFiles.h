#pragma once

// Reading and writing the small files that tests set up and look at.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace testfiles {

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or replaces the file; a test cannot go on without it.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot write the test file %s", qPrintable(path));
}

} // namespace testfiles
