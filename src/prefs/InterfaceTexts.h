#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// Where an interface text goes.
enum class TextPlace {
    MainWindow,     // the caption of a control of the main window
    SettingsDialog, // the caption of a control of the settings dialog
    Message,        // one of the message texts STR1 to STR15, for the messages composed later
};

// One interface text: its key, its built-in English text and where it goes.
struct InterfaceTextDefinition
{
    QLatin1StringView key;
    QLatin1StringView defaultText;
    TextPlace place;
    // The object name of the control whose caption it is; empty for a message.
    QLatin1StringView control = {};
};

inline constexpr int InterfaceTextCount = 37;

// Every interface text, in the order in which they are read and applied.
extern const std::array<InterfaceTextDefinition, InterfaceTextCount> InterfaceTextDefinitions;

// One value for every interface text, in the order of InterfaceTextDefinitions.
class InterfaceTexts
{
public:
    // The built-in texts.
    InterfaceTexts();

    const QString &operator[](int index) const { return m_texts[static_cast<size_t>(index)]; }
    QString &operator[](int index) { return m_texts[static_cast<size_t>(index)]; }
    // The text of a key of the table; empty for any other key.
    const QString &operator[](QLatin1StringView key) const;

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

// Whether the interface language name stands for one file of a folder: a name that
// holds a path separator, "/" or "\", or that is "." or "..", names none.
bool NamesOneFile(const QString &name);

// The texts of the interface language file `name` in `programDirectory` (which ends
// in a separator); a name that names no one file there gives the built-in texts.
InterfaceTexts ReadInterfaceLanguage(const QString &programDirectory, const QString &name);
