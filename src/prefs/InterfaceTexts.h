#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// The keys of the interface texts, in the order in which they are read.
enum class InterfaceText {
    GRP7, GRP6, GRP5, GRP3, GRP2, GRP1,
    BTN1, BTN2, BTN3, BTN4, BTN5, BTN6, BTN7, BTN8, BTN9, BTN10,
    LBL1, LBL2, LBL3, LBL4, LBL5, LBL6,
    STR1, STR2, STR3, STR4, STR5, STR6, STR7, STR8, STR9, STR10, STR11, STR12, STR13, STR14, STR15,
};

inline constexpr int InterfaceTextCount = static_cast<int>(InterfaceText::STR15) + 1;

struct InterfaceTextDefinition
{
    QLatin1StringView key;
    QLatin1StringView defaultText;
};

// Key and built-in English text of every interface text, indexed by InterfaceText.
extern const std::array<InterfaceTextDefinition, InterfaceTextCount> InterfaceTextDefinitions;

// One value for every key.
class InterfaceTexts
{
public:
    // The built-in texts.
    InterfaceTexts();

    const QString &operator[](InterfaceText key) const { return m_texts[static_cast<int>(key)]; }
    QString &operator[](InterfaceText key) { return m_texts[static_cast<int>(key)]; }

private:
    std::array<QString, InterfaceTextCount> m_texts;
};

// The section of an interface language file that holds the texts.
inline constexpr QLatin1StringView InterfaceLanguageSection("LANGUAGE");

// The texts of the interface language file at `path`: each key that the file's
// section LANGUAGE holds gives its value, even an empty one; every other key, and
// every key of a missing or unreadable file, keeps its built-in text. The file may
// be in UTF-8, in UTF-16 with its byte order mark, or in the ANSI code page.
InterfaceTexts ReadInterfaceTexts(const QString &path);

// The texts of the interface language file `name` in `programDirectory` (which ends
// in a separator). The name stands for one file there: a name that holds a path
// separator, "/" or "\", or that is "." or "..", names none and gives the built-in
// texts.
InterfaceTexts ReadInterfaceLanguage(const QString &programDirectory, const QString &name);
