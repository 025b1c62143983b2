// Feeds arbitrary interface language files to the reader of the interface texts. The
// input's first line is the name the settings give, the rest is the file, stored as
// "pack.lng" in the program directory and in its subdirectory "sub". A name that
// holds a path separator or is "." or ".." names no file and gives the built-in texts.

#include "IniFile.h"
#include "InterfaceTexts.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

bool sameTexts(const InterfaceTexts &a, const InterfaceTexts &b)
{
    for (int key = 0; key < InterfaceTextCount; ++key) {
        if (a[key] != b[key])
            return false;
    }
    return true;
}

bool namesNoFile(const QString &name)
{
    return name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString name = QString::fromUtf8(input.first(lineEnd < 0 ? 0 : lineEnd));
    const qsizetype fileStart = lineEnd < 0 ? 0 : lineEnd + 1;
    const auto *file = data + fileStart;
    const std::size_t fileSize = size - static_cast<std::size_t>(fileStart);

    static const bool made = QDir(ScratchFolder()).mkpath(u"sub"_s);
    if (!made)
        std::abort();
    const QString path = WriteScratchFile(u"pack.lng"_s, file, fileSize);
    WriteScratchFile(u"sub/pack.lng"_s, file, fileSize);

    const InterfaceTexts texts = ReadInterfaceLanguage(ScratchFolder(), name);
    for (int key = 0; key < InterfaceTextCount; ++key) {
        if (texts[key].size() > IniFile::MaxValueLength)
            __builtin_trap();
    }
    if (namesNoFile(name) && !sameTexts(texts, InterfaceTexts()))
        __builtin_trap();
    if (name == u"pack.lng" && !sameTexts(texts, ReadInterfaceTexts(path)))
        __builtin_trap();
    return 0;
}
