// Feeds arbitrary bytes to the profile (INI) file reader as the settings file and the
// interface language files are read, then writes one value into the file and reads it
// again: the value written comes back, and every other value stays as it was.

#include "AnsiText.h"
#include "IniFile.h"
#include "RuntimeErrors.h"
#include "ScratchFolder.h"
#include "TextEncoding.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Key
{
    QString section;
    QString key;
};

// The keys the program reads, and one that no file is expected to hold.
const std::array<Key, 9> Keys = {{
    {u"Fonts"_s, u"String_grid"_s},
    {u"Fonts"_s, u"Form"_s},
    {u"Colors"_s, u"String_grid_color_1"_s},
    {u"Colors"_s, u"String_grid_color_2"_s},
    {u"Colors"_s, u"Form_color"_s},
    {u"APPLICATION_LANGUAGE"_s, u"name"_s},
    {u"LANGUAGE"_s, u"BTN2"_s},
    {u"LANGUAGE"_s, u"STR10"_s},
    {u"New section"_s, u"New_key"_s},
}};

const QString Fallback = u"fallback"_s;

std::vector<QString> valuesOf(const IniFile &file)
{
    std::vector<QString> values;
    for (const Key &key : Keys) {
        const QString value = file.readString(key.section, key.key, Fallback);
        if (value.size() > IniFile::MaxValueLength || value.contains(u'\n'))
            __builtin_trap();
        values.push_back(value);
    }
    return values;
}

// Decoding and encoding again gives the same bytes, but for the odd last byte of UTF-16.
void checkEncodingRoundTrip(QByteArrayView bytes)
{
    const DecodedText decoded = decodeText(bytes);
    const bool utf16 =
        decoded.encoding == TextEncoding::Utf16LittleEndian || decoded.encoding == TextEncoding::Utf16BigEndian;
    const QByteArrayView expected = utf16 && bytes.size() % 2 == 1 ? bytes.chopped(1) : bytes;
    if (encodeText(decoded.text, decoded.encoding) != expected)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    checkEncodingRoundTrip(bytes);

    const QString path = WriteScratchFile(u"fuzz.ini"_s, data, size);
    IniFile file(path);
    std::vector<QString> expected = valuesOf(file);
    if (size == 0)
        return 0;

    // The value is taken from the input too, bracketed so that no blank or quote at
    // its ends is dropped on reading; its line breaks are left out when it is written.
    const std::size_t written = data[size - 1] % Keys.size();
    const QString value = u'<' + fromAnsi(bytes.first(std::min<qsizetype>(bytes.size(), 64))) + u'>';
    try {
        file.writeString(Keys[written].section, Keys[written].key, value);
    } catch (const IniWriteError &) {
        __builtin_trap(); // a regular file in a writable folder
    }
    QString storedValue = storableText(value, decodeText(bytes).encoding);
    storedValue.remove(u'\r');
    storedValue.remove(u'\n');
    expected[written] = storedValue;
    if (valuesOf(file) != expected || valuesOf(IniFile(path)) != expected)
        __builtin_trap();
    return 0;
}
