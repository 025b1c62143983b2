#pragma once

#include "TextEncoding.h"

#include <QString>
#include <QStringList>

// A profile (INI) file read and written the way the Windows private-profile
// functions do it: section and key names match whatever their letter case, blanks
// around keys and values are dropped, a value enclosed in one pair of quotes loses
// them, only the first section of a name and the first key of a name count, and a
// missing file reads as an empty one. So does anything that is not a regular file
// once links are followed (a directory, a FIFO, a device): it is never waited on.
// The file is read once, when the object is made, in the encoding its bytes show
// (see decodeText); each value written is written to the file at once, in that same
// encoding, so that every line left alone keeps its bytes. A new file is UTF-8, and so
// is a file in the ANSI code page whose bytes would otherwise read as UTF-8 next time.
class IniFile
{
public:
    // The room the reader gives a value, without its terminating zero.
    static constexpr qsizetype MaxValueLength = 2047;

    explicit IniFile(const QString &path);

    // The value, cut to MaxValueLength characters; the default, less its trailing
    // blanks, when the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

    // Replaces the key's line where it stands, or adds the key after the last line of
    // its section, or appends the section with the key to the file; every other line
    // stays as it was. Line breaks in the value are left out: a value is one line.
    // The file is replaced through a temporary file beside it; when none can be made
    // there (a write-protected program directory), an existing regular file is
    // written over in place. Raises "Unable to write to <path>" when the file cannot
    // be written, or when it is not a regular file; only a failure in place can then
    // have changed it.
    void writeString(const QString &section, const QString &key, const QString &value);

private:
    struct Span
    {
        qsizetype header = -1; // the section's header line; -1 when it is missing
        qsizetype end = 0;     // the line after its last one
    };

    Span findSection(const QString &section) const;
    // The line of `key` inside `span`, or -1.
    qsizetype findKey(Span span, const QString &key) const;
    QString lineBreak() const;
    void save(const QStringList &lines, bool endsWithBreak) const;

    QString m_path;
    TextEncoding m_encoding = TextEncoding::Utf8;
    // The file's lines without their line feeds; a carriage return before one stays.
    QStringList m_lines;
    bool m_endsWithBreak = false;
};
