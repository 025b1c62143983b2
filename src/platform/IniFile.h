#pragma once

#include <QString>
#include <QStringList>

// A profile (INI) file read the way the Windows private-profile functions read one:
// section and key names match whatever their letter case, blanks around keys and
// values are dropped, a value enclosed in one pair of quotes loses them, only the
// first section of a name and the first key of a name count, and a missing file
// reads as an empty one. The file is read once, when the object is made.
class IniFile
{
public:
    // The room the reader gives a value, without its terminating zero.
    static constexpr qsizetype MaxValueLength = 2047;

    explicit IniFile(const QString &path);

    // The value, cut to MaxValueLength characters; the default, less its trailing
    // blanks, when the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

private:
    QStringList m_lines;
};
