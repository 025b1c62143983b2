/*
 * Holds the interface texts by their place in one table and reads them from a language file. The
 * constructor, the lookup by key and ReadInterfaceTexts all use a row's index in
 * InterfaceTextDefinitions as the index of its value, so the table's order is shared by all three.
 * ReadInterfaceLanguage checks the name with NamesOneFile before it builds a path.
 */
#include "InterfaceTexts.h"

#include "IniFile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr TextPlace Form1 = TextPlace::MainWindow;
constexpr TextPlace Form2 = TextPlace::SettingsDialog;
constexpr TextPlace Message = TextPlace::Message;

} // namespace

// Key numbers run on through both windows while control names start again: BTN1 is btn1 of the
// main window and BTN8 is btn1 of the settings dialog, so a control is found by its place and name
// together. InterfaceTextCount is a plain number that has to match the rows; an extra row does not
// compile, while a missing one leaves an empty entry at the end.
const std::array<InterfaceTextDefinition, InterfaceTextCount> InterfaceTextDefinitions = {{
    {"GRP7"_L1, "Language"_L1, Form2, "grp3"_L1},
    {"GRP6"_L1, "Colors"_L1, Form2, "grp2"_L1},
    {"GRP5"_L1, "Fonts"_L1, Form2, "grp1"_L1},
    {"GRP3"_L1, "Language"_L1, Form1, "grp3"_L1},
    {"GRP2"_L1, "Strings"_L1, Form1, "grp2"_L1},
    {"GRP1"_L1, "Info"_L1, Form1, "grp1"_L1},
    {"BTN1"_L1, "Select directory"_L1, Form1, "btn1"_L1},
    {"BTN2"_L1, "OPEN"_L1, Form1, "btn2"_L1},
    {"BTN3"_L1, "SAVE"_L1, Form1, "btn3"_L1},
    {"BTN4"_L1, "Insert \"new line\" symbol"_L1, Form1, "btn4"_L1},
    {"BTN5"_L1, "Settings"_L1, Form1, "btn5"_L1},
    {"BTN6"_L1, "Next >"_L1, Form1, "btn6"_L1},
    {"BTN7"_L1, "< Prev"_L1, Form1, "btn7"_L1},
    {"BTN8"_L1, "String grid font"_L1, Form2, "btn1"_L1},
    {"BTN9"_L1, "Save and close"_L1, Form2, "btn2"_L1},
    {"BTN10"_L1, "Form font"_L1, Form2, "btn3"_L1},
    {"LBL1"_L1, "Work directory"_L1, Form1, "tntlbl1"_L1},
    {"LBL2"_L1, "Select language"_L1, Form1, "tntlbl2"_L1},
    {"LBL3"_L1, "String grid color 1"_L1, Form2, "lbl1"_L1},
    {"LBL4"_L1, "String grid color 2"_L1, Form2, "lbl2"_L1},
    {"LBL5"_L1, "Install and use default phone fonts (from phone)"_L1, Form2, "lbl3"_L1},
    {"LBL6"_L1, "Forms color"_L1, Form2, "lbl4"_L1},
    {"STR1"_L1, "Select directory with languages..."_L1, Message},
    {"STR2"_L1, "HeaderInfo.bin not found."_L1, Message},
    {"STR3"_L1, "Please select correct directory with languages..."_L1, Message},
    {"STR4"_L1, " ITEM #"_L1, Message},
    {"STR5"_L1, "max len"_L1, Message},
    {"STR6"_L1, " STRING"_L1, Message},
    {"STR7"_L1, " strings"_L1, Message},
    {"STR8"_L1, " languages"_L1, Message},
    {"STR9"_L1, "Select language and click \"OPEN\"..."_L1, Message},
    {"STR10"_L1, "SAVED_LANGUAGES"_L1, Message},
    {"STR11"_L1, "File exists. Overwrite?"_L1, Message},
    {"STR12"_L1, "Overwrite?"_L1, Message},
    {"STR13"_L1, "***SAVED***"_L1, Message},
    {"STR14"_L1, "Save changes?"_L1, Message},
    {"STR15"_L1, "File not saved!"_L1, Message},
}};

InterfaceTexts::InterfaceTexts()
{
    for (int index = 0; index < InterfaceTextCount; ++index)
        m_texts[static_cast<size_t>(index)] = InterfaceTextDefinitions[static_cast<size_t>(index)].defaultText;
}

const QString &InterfaceTexts::operator[](QLatin1StringView key) const
{
    const auto found = std::find_if(InterfaceTextDefinitions.begin(), InterfaceTextDefinitions.end(),
                                    [key](const InterfaceTextDefinition &text) { return text.key == key; });
    // The function returns a reference, so the empty string for an unknown key has to outlive the
    // call.
    static const QString none;
    if (found == InterfaceTextDefinitions.end())
        return none;
    // The distance from the start of the table is the index of the value: STR1 follows 22 rows of
    // captions, so its text is m_texts[22].
    return m_texts[static_cast<size_t>(found - InterfaceTextDefinitions.begin())];
}

InterfaceTexts ReadInterfaceTexts(const QString &path)
{
    const IniFile file(path);
    const QString section = InterfaceLanguageSection;
    InterfaceTexts texts;
    for (int index = 0; index < InterfaceTextCount; ++index) {
        const InterfaceTextDefinition &definition = InterfaceTextDefinitions[static_cast<size_t>(index)];
        texts[index] = file.readString(section, definition.key, definition.defaultText);
    }
    return texts;
}

bool NamesOneFile(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

InterfaceTexts ReadInterfaceLanguage(const QString &programDirectory, const QString &name)
{
    // Checked before the path is built, so a name with a separator cannot lead out of the folder;
    // the empty braces give the built-in texts.
    if (!NamesOneFile(name))
        return {};
    return ReadInterfaceTexts(programDirectory + name);
}
