#include "InterfaceTexts.h"

#include "IniFile.h"

using namespace Qt::Literals::StringLiterals;

const std::array<InterfaceTextDefinition, InterfaceTextCount> InterfaceTextDefinitions = {{
    {"GRP7"_L1, "Language"_L1},
    {"GRP6"_L1, "Colors"_L1},
    {"GRP5"_L1, "Fonts"_L1},
    {"GRP3"_L1, "Language"_L1},
    {"GRP2"_L1, "Strings"_L1},
    {"GRP1"_L1, "Info"_L1},
    {"BTN1"_L1, "Select directory"_L1},
    {"BTN2"_L1, "OPEN"_L1},
    {"BTN3"_L1, "SAVE"_L1},
    {"BTN4"_L1, "Insert \"new line\" symbol"_L1},
    {"BTN5"_L1, "Settings"_L1},
    {"BTN6"_L1, "Next >"_L1},
    {"BTN7"_L1, "< Prev"_L1},
    {"BTN8"_L1, "String grid font"_L1},
    {"BTN9"_L1, "Save and close"_L1},
    {"BTN10"_L1, "Form font"_L1},
    {"LBL1"_L1, "Work directory"_L1},
    {"LBL2"_L1, "Select language"_L1},
    {"LBL3"_L1, "String grid color 1"_L1},
    {"LBL4"_L1, "String grid color 2"_L1},
    {"LBL5"_L1, "Install and use default phone fonts (from phone)"_L1},
    {"LBL6"_L1, "Forms color"_L1},
    {"STR1"_L1, "Select directory with languages..."_L1},
    {"STR2"_L1, "HeaderInfo.bin not found."_L1},
    {"STR3"_L1, "Please select correct directory with languages..."_L1},
    {"STR4"_L1, " ITEM #"_L1},
    {"STR5"_L1, "max len"_L1},
    {"STR6"_L1, " STRING"_L1},
    {"STR7"_L1, " strings"_L1},
    {"STR8"_L1, " languages"_L1},
    {"STR9"_L1, "Select language and click \"OPEN\"..."_L1},
    {"STR10"_L1, "SAVED_LANGUAGES"_L1},
    {"STR11"_L1, "File exists. Overwrite?"_L1},
    {"STR12"_L1, "Overwrite?"_L1},
    {"STR13"_L1, "***SAVED***"_L1},
    {"STR14"_L1, "Save changes?"_L1},
    {"STR15"_L1, "File not saved!"_L1},
}};

InterfaceTexts::InterfaceTexts()
{
    for (int key = 0; key < InterfaceTextCount; ++key)
        m_texts[key] = InterfaceTextDefinitions[key].defaultText;
}

InterfaceTexts ReadInterfaceTexts(const QString &path)
{
    const IniFile file(path);
    const QString section = InterfaceLanguageSection;
    InterfaceTexts texts;
    for (int key = 0; key < InterfaceTextCount; ++key) {
        const InterfaceTextDefinition &definition = InterfaceTextDefinitions[key];
        texts[static_cast<InterfaceText>(key)] =
            file.readString(section, definition.key, definition.defaultText);
    }
    return texts;
}

InterfaceTexts ReadInterfaceLanguage(const QString &programDirectory, const QString &name)
{
    if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return {};
    return ReadInterfaceTexts(programDirectory + name);
}
