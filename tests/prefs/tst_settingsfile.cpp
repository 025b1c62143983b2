/*
 * Checks how the settings file is read into live controls and written back, byte for byte. Each
 * test gets an empty temporary program folder from init, usually writes SETTINGS.ini as raw bytes,
 * and then looks at the controls in a Targets object, at the returned settings or at the file's
 * new bytes. Fonts, colours and the language name go through read and write together, while the
 * editor, replace and memory settings have calls of their own. Data rows are named after the fault
 * that a failure would show, not after the expected behaviour.
 */
#include "TestFiles.h"
#include "Application.h"
#include "ControlLook.h"
#include "FontText.h"
#include "RuntimeErrors.h"
#include "SettingsFile.h"
#include "StringGrid.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

// The fields are separated by bars. The tests below show the first to be the colour, the second
// the negated pixel height, the third the family and the last four letters bold, italic, underline
// and strikeout, each y or n.
const QString GridDefault = u"-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn"_s;
const QString FormDefault = u"-16777208|-11|Tahoma|0|96|8|nnnn"_s;
constexpr ColorValue BtnShadow = ColorValue::system(SystemColor::BtnShadow);
constexpr ColorValue Window = ColorValue::system(SystemColor::Window);
constexpr ColorValue BtnFace = ColorValue::system(SystemColor::BtnFace);

// Turns an optional font into text, so that a control that was given no font can be compared, and
// printed on failure, like any other.
QString fontText(const std::optional<FontValue> &font)
{
    return font ? FontToText(*font) : u"(none)"_s;
}

} // namespace

// The main window's part that the settings act on: a window with the grid in it,
// the interface language name and the settings dialog's language box.
struct Targets
{
    // The window is handed to the grid as its parent, so the grid is held by a plain pointer and
    // is not deleted here.
    Targets() : grid(new StringGrid(&form))
    {
        // Edit text can be set on an editable combo box only, so this has to come first.
        languageBox.setEditable(true);
        languageBox.setEditText(u"Select application language"_s); // the dialog's design text
    }

    // The result refers to this object's members: reading through it changes languageName here. It
    // must not outlive the Targets it came from.
    SettingsTargets targets() { return {form, *grid, languageName, &languageBox}; }

    // Declared before grid because members are built in the order of declaration and the grid's
    // constructor is given this window.
    QWidget form;
    StringGrid *grid;
    // A value that no test file contains, so a name that was never reached can be told from one
    // read as the default.
    QString languageName = u"unread"_s;
    QComboBox languageBox;
};

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileGivesDefaults();
    void valuesReachTheControls();
    void colors_data();
    void colors();
    void unreadableFontText_data();
    void unreadableFontText();
    void unreadSettingsKeepTheirText_data();
    void unreadSettingsKeepTheirText();
    void windowsLanguageNameKept();
    void writtenFile();
    void writingKeepsOtherLines();
    void writingStopsAtFirstFailure();
    void writtenWithoutDialog();
    void editorSettingsRead_data();
    void editorSettingsRead();
    void editorSettingWrittenAlone_data();
    void editorSettingWrittenAlone();
    void replaceSettingsRead_data();
    void replaceSettingsRead();
    void replaceSettingWrittenAlone_data();
    void replaceSettingWrittenAlone();
    void memorySourcesRead_data();
    void memorySourcesRead();
    void memorySourcesWritten_data();
    void memorySourcesWritten();

private:
    // The program folder is writable in these tests, so the settings file lies directly in it.
    QString settingsPath() const { return m_dir->filePath(u"SETTINGS.ini"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Takes effect for each SettingsFile a test makes, so it has to be in place before the test
    // body runs.
    Application::instance()->setProgramDirectory(m_dir->path());
}

void TestSettingsFile::cleanup()
{
    Application::instance()->setProgramDirectory(QString());
    m_dir.reset();
}

void TestSettingsFile::missingFileGivesDefaults()
{
    Targets t;
    // With no file, the controls still receive explicit default fonts and colours instead of being
    // left unset.
    SettingsFile().read(t.targets());
    QCOMPARE(fontText(controlFont(*t.grid)), GridDefault);
    QCOMPARE(fontText(controlFont(t.form)), FormDefault);
    QCOMPARE(fixedColor(*t.grid), BtnShadow);
    QCOMPARE(controlColor(*t.grid), Window);
    QCOMPARE(controlColor(t.form), BtnFace);
    QCOMPARE(t.languageName, u"default"_s);
    // Reading must not create the file.
    QVERIFY(!QFile::exists(settingsPath()));
}

void TestSettingsFile::valuesReachTheControls()
{
    // Section and key names here differ in case from those that write produces, such as [fonts]
    // for [Fonts] and form for Form, and must still be found.
    writeFile(settingsPath(), "[fonts]\n"
                              "String_grid=255|-16|DejaVu Sans Mono|2|96|12|nyny\n"
                              "form=-16777208|-13|DejaVu Serif|0|96|10|ynnn\n"
                              "[Colors]\n"
                              "String_grid_color_1=65280\n"
                              "String_grid_color_2=-16777198\n"
                              "Form_color=16711680\n"
                              "[APPLICATION_LANGUAGE]\n"
                              "name=russian.lng\n");
    Targets t;
    SettingsFile().read(t.targets());

    const QFont gridFont = t.grid->font();
    QCOMPARE(gridFont.family(), u"DejaVu Sans Mono"_s);
    QCOMPARE(gridFont.pixelSize(), 16);
    // The flags nyny stand for italic and strikeout, with bold and underline off.
    QVERIFY(gridFont.italic() && gridFont.strikeOut() && !gridFont.bold() && !gridFont.underline());
    QCOMPARE(t.grid->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(t.form.font().family(), u"DejaVu Serif"_s);
    QVERIFY(t.form.font().bold());
    // Colour numbers hold red in the lowest byte: 65280 is 0x00FF00, green, while 16711680 is
    // 0xFF0000, which is blue and not red.
    QCOMPARE(t.grid->fixedColor(), QColor(Qt::green));
    // Negative numbers name system colours by their low byte: -16777198 is 0xFF000012 as 32 bits,
    // entry 18, the button text.
    QCOMPARE(t.grid->color(), systemColor(SystemColor::BtnText));
    QCOMPARE(t.form.palette().color(QPalette::Window), QColor(Qt::blue));
    QCOMPARE(t.languageName, u"russian.lng"_s);
}

void TestSettingsFile::colors_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<ColorValue>("expected");

    QTest::newRow("decimal refused") << "255"_ba << ColorValue(255);
    QTest::newRow("system colour refused") << "-16777208"_ba << ColorValue::system(SystemColor::WindowText);
    QTest::newRow("0x hexadecimal refused") << "0xFF00"_ba << ColorValue(0xFF00);
    QTest::newRow("capital 0X refused") << "0X10"_ba << ColorValue(16);
    QTest::newRow("dollar hexadecimal refused") << "$FF0000"_ba << ColorValue(0xFF0000);
    // The same system colour form in hexadecimal: 0xFF00000F is entry 15, the button face.
    QTest::newRow("hexadecimal system colour refused") << "$FF00000F"_ba << BtnFace;
    // From here on the value is no valid number, and the expected BtnShadow is this key's default,
    // the same as with no file at all.
    QTest::newRow("garbage read as zero") << "red"_ba << BtnShadow;
    QTest::newRow("bare 0x read as zero") << "0x"_ba << BtnShadow;
    // The whole value has to be a number; the leading 12 is not taken by itself.
    QTest::newRow("trailing garbage ignored") << "12px"_ba << BtnShadow;
    // One more than 32 bits can hold. Cut to 32 bits it would become 0, which is black, so the
    // default shows that it was rejected.
    QTest::newRow("out of range wrapped") << "4294967296"_ba << BtnShadow;
    QTest::newRow("empty value read as zero") << ""_ba << BtnShadow;
}

void TestSettingsFile::colors()
{
    QFETCH(QByteArray, value);
    QFETCH(ColorValue, expected);

    writeFile(settingsPath(), "[Colors]\nString_grid_color_1=" + value + "\n");
    Targets t;
    SettingsFile().read(t.targets());
    QCOMPARE(fixedColor(*t.grid), expected);
    // The stored value and the colour the grid reports are checked separately, since a system
    // colour has to be resolved before it can be shown.
    QCOMPARE(t.grid->fixedColor(), expected.toQColor());
}

void TestSettingsFile::unreadableFontText_data()
{
    QTest::addColumn<QByteArray>("fonts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("gridFont");
    QTest::addColumn<QString>("formFont");

    // The text ends after the fifth field, so the sixth is read as empty and fails. The five
    // fields before it have already been applied, and the size 12 agrees with the height: 16 * 72
    // / 96. The window font was never reached, hence no font.
    QTest::newRow("reading went on after a bad grid font")
        << "String_grid=255|-16|DejaVu Sans|1|96\nForm=0|-13|DejaVu Serif|0|96|10|ynnn\n"_ba
        << u"'' is not a valid integer value"_s << u"255|-16|DejaVu Sans|1|96|12|nnnn"_s << u"(none)"_s;
    // The grid font comes first and has no key, so it gets its default. The window font then fails
    // at its fourth field: colour, height and family are applied, but the bold flag at the end is
    // not.
    QTest::newRow("reading went on after a bad window font")
        << "Form=0|-13|DejaVu Serif|x|96|10|ynnn\n"_ba << u"'x' is not a valid integer value"_s << GridDefault
        << u"0|-13|DejaVu Serif|0|96|10|nnnn"_s;
}

void TestSettingsFile::unreadableFontText()
{
    QFETCH(QByteArray, fonts);
    QFETCH(QString, message);
    QFETCH(QString, gridFont);
    QFETCH(QString, formFont);

    // The colours and the name are all valid, so finding them unset afterwards proves that reading
    // stopped at the font.
    writeFile(settingsPath(), "[Fonts]\n" + fonts
                                  + "[Colors]\nString_grid_color_1=1\nString_grid_color_2=2\nForm_color=3\n"
                                    "[APPLICATION_LANGUAGE]\nname=russian.lng\n");
    Targets t;
    try {
        SettingsFile().read(t.targets());
        QFAIL("the settings were read");
    } catch (const ConvertError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(fontText(controlFont(*t.grid)), gridFont);
    QCOMPARE(fontText(controlFont(t.form)), formFont);
    // No colour at all is expected, not the default one: the exception leaves read before any
    // colour is set.
    QVERIFY(!fixedColor(*t.grid));
    QVERIFY(!controlColor(*t.grid));
    QVERIFY(!controlColor(t.form));
    QCOMPARE(t.languageName, u"unread"_s);
}

void TestSettingsFile::unreadSettingsKeepTheirText_data()
{
    QTest::addColumn<QByteArray>("fonts");

    QTest::newRow("bad grid font and everything after it overwritten")
        << "String_grid=255|-16|DejaVu Sans|x|96|12|nnnn\r\nForm=0|-13|DejaVu Serif|0|96|10|ynnn\r\n"_ba;
    // The grid font is the default text, so writing it again would not alter the file. The window
    // font lacks its last two fields.
    QTest::newRow("bad window font and everything after it overwritten")
        << "String_grid=-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn\r\nForm=0|-13|DejaVu Serif|0|96\r\n"_ba;
}

void TestSettingsFile::unreadSettingsKeepTheirText()
{
    QFETCH(QByteArray, fonts);

    // The stored $FF0000 helps to expose a rewrite, because write produces decimal numbers and
    // would turn it into 16711680.
    const QByteArray stored = "[Fonts]\r\n" + fonts
                              + "[Colors]\r\nString_grid_color_1=255\r\nString_grid_color_2=65280\r\n"
                                "Form_color=$FF0000\r\n[APPLICATION_LANGUAGE]\r\nname=russian.lng\r\n";
    writeFile(settingsPath(), stored);
    Targets t;
    // One object does both steps here, unlike in the tests that make a new SettingsFile for each
    // call. A write that follows a failed read must not replace the user's text with half-read or
    // unset values.
    SettingsFile settings;
    QVERIFY_THROWS_EXCEPTION(ConvertError, settings.read(t.targets()));
    settings.write(CurrentSettings(t.targets()));
    QCOMPARE(readFile(settingsPath()), stored);
}

void TestSettingsFile::windowsLanguageNameKept()
{
    // "русский.lng" in Windows-1251.
    const QByteArray stored = "[APPLICATION_LANGUAGE]\r\nname=\xF0\xF3\xF1\xF1\xEA\xE8\xE9.lng\r\n"_ba;
    writeFile(settingsPath(), stored);
    Targets t;
    SettingsTargets targets = t.targets();
    // Without a box, the name to be written comes from languageName, so the name travels from file
    // to string and back.
    targets.languageBox = nullptr;
    SettingsFile().read(targets);
    // Bytes that are not plain ASCII are decoded as Windows-1251, so 0xF0 becomes U+0440.
    QCOMPARE(t.languageName, u"\u0440\u0443\u0441\u0441\u043A\u0438\u0439.lng"_s);
    SettingsFile().write(CurrentSettings(targets));
    // The name must return to the same single bytes, and the sections that were absent are added
    // after it.
    QVERIFY(readFile(settingsPath()).startsWith(stored + "[Fonts]\r\n"));
}

void TestSettingsFile::writtenFile()
{
    Targets t;
    // Reading first gives the controls their defaults. Without it controlFont would return an
    // empty optional, which must not be dereferenced below.
    SettingsFile().read(t.targets());
    FontValue gridFont = *controlFont(*t.grid);
    gridFont.setStyle(FontStyle::Bold | FontStyle::Underline);
    setControlFont(*t.grid, gridFont);
    setFixedColor(*t.grid, ColorValue(0xC0DCC0));
    setControlColor(t.form, ColorValue::system(SystemColor::Highlight));
    // The box's edit text wins over languageName, which holds "default" after the read.
    t.languageBox.setEditText(u"english.lng"_s);

    SettingsFile().write(CurrentSettings(t.targets()));
    // A new file gets plain line feeds and a fixed order of sections and keys. Colours are written
    // in decimal: 0xC0DCC0 is 192 * 65536 + 220 * 256 + 192 = 12639424.
    QCOMPARE(readFile(settingsPath()), "[Fonts]\n"
                                       "String_grid=-16777208|-13|Lucida Sans Unicode|0|96|10|ynyn\n"
                                       "Form=-16777208|-11|Tahoma|0|96|8|nnnn\n"
                                       "[Colors]\n"
                                       "String_grid_color_1=12639424\n"
                                       "String_grid_color_2=-16777211\n"
                                       "Form_color=-16777203\n"
                                       "[APPLICATION_LANGUAGE]\n"
                                       "name=english.lng\n"_ba);
}

void TestSettingsFile::writingKeepsOtherLines()
{
    // An existing file with a comment, an unknown key, a blank line, spaces around an equals sign
    // and an empty font, each of which the write has to cope with.
    writeFile(settingsPath(), "; KORVEX\r\n"
                              "[Colors]\r\n"
                              "Form_color = $FF\r\n"
                              "Extra=1\r\n"
                              "\r\n"
                              "[Fonts]\r\n"
                              "form=\r\n");
    Targets t;
    SettingsFile().read(t.targets());
    // An empty font text gives the default font and is no conversion error.
    QCOMPARE(fontText(controlFont(t.form)), FormDefault);
    SettingsFile().write(CurrentSettings(t.targets()));
    // Known keys are replaced where they stand and keep their spelling, as form does, but lose the
    // spaces around the equals sign. New keys go after the last key of their section, ahead of the
    // blank line; a new section goes to the end. The CRLF line ends are kept, and the name is the
    // box's design text because nobody changed it.
    QCOMPARE(readFile(settingsPath()), "; KORVEX\r\n"
                                       "[Colors]\r\n"
                                       "Form_color=255\r\n"
                                       "Extra=1\r\n"
                                       "String_grid_color_1=-16777200\r\n"
                                       "String_grid_color_2=-16777211\r\n"
                                       "\r\n"
                                       "[Fonts]\r\n"
                                       "form=-16777208|-11|Tahoma|0|96|8|nnnn\r\n"
                                       "String_grid=-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn\r\n"
                                       "[APPLICATION_LANGUAGE]\r\n"
                                       "name=Select application language\r\n"_ba);
}

void TestSettingsFile::writingStopsAtFirstFailure()
{
    // Tests may run as root, whom no permission stops: a settings file that is a
    // directory cannot be written by anyone.
    const QString directory = m_dir->path();
    QVERIFY(QDir(directory).mkdir(u"SETTINGS.ini"_s));
    Targets t;
    // The directory in the file's place does not make reading throw; the failure is expected from
    // the write alone.
    SettingsFile().read(t.targets());
    try {
        SettingsFile().write(CurrentSettings(t.targets()));
        QFAIL("the settings were written");
    } catch (const IniWriteError &error) {
        QCOMPARE(error.message(), u"Unable to write to "_s + QDir::toNativeSeparators(directory + u"/SETTINGS.ini"_s));
    }
}

void TestSettingsFile::writtenWithoutDialog()
{
    writeFile(settingsPath(), "[APPLICATION_LANGUAGE]\nname=missing.lng\n");
    Targets t;
    SettingsTargets targets = t.targets();
    // Stands for saving while the settings dialog does not exist.
    targets.languageBox = nullptr;
    SettingsFile().read(targets);
    SettingsFile().write(CurrentSettings(targets));
    // The name from the file survives although no such language file is there, and [Fonts] is
    // added after the existing section, so a file's own order takes precedence over that of a new
    // file.
    QVERIFY(readFile(settingsPath()).startsWith("[APPLICATION_LANGUAGE]\nname=missing.lng\n[Fonts]\n"));
}

void TestSettingsFile::editorSettingsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("showRoomLeft");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("softLimit");
    QTest::newRow("no section turned the room left off") << QByteArray("[Fonts]\r\n") << true << QString() << false;
    QTest::newRow("0 left the room shown")
        << QByteArray("[Editor]\r\nShow_room_left=0\r\n") << false << QString() << false;
    // A value that is not a number gives the default, which is to show the room left.
    QTest::newRow("a word did not give the default")
        << QByteArray("[Editor]\r\nShow_room_left=no\r\n") << true << QString() << false;
    QTest::newRow("the reference was lost")
        << QByteArray("[Editor]\r\nReference_language=en.gz\r\nShow_room_left=1\r\n") << true << u"en.gz"_s << false;
    QTest::newRow("a key of another section was taken")
        << QByteArray("[Other]\r\nShow_room_left=0\r\n[Editor]\r\n") << true << QString() << false;
    QTest::newRow("the soft limit was lost")
        << QByteArray("[Editor]\r\nTyping_limit=soft\r\n") << true << QString() << true;
    // The word is compared without regard to case.
    QTest::newRow("the soft limit was lost in capitals")
        << QByteArray("[Editor]\r\nTyping_limit=Soft\r\n") << true << QString() << true;
    // An unknown word gives the strict limit; typing past the limit has to be asked for by the
    // exact word.
    QTest::newRow("a word of its own let typing past the slot")
        << QByteArray("[Editor]\r\nTyping_limit=loose\r\n") << true << QString() << false;
}

void TestSettingsFile::editorSettingsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, showRoomLeft);
    QFETCH(QString, reference);
    QFETCH(bool, softLimit);
    writeFile(settingsPath(), file);
    const EditorSettings settings = SettingsFile().readEditorSettings();
    QCOMPARE(settings.showRoomLeft, showRoomLeft);
    QCOMPARE(settings.referenceLanguage, reference);
    QCOMPARE(settings.softTypingLimit, softLimit);
}

void TestSettingsFile::editorSettingWrittenAlone_data()
{
    // The enum travels through the data table as an int, and the test converts it back.
    QTest::addColumn<int>("setting");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("room left wrote the reference too")
        << int(EditorSetting::ShowRoomLeft) << QByteArray("[Fonts]\r\nForm=x\r\n[Editor]\r\nShow_room_left=0\r\n");
    QTest::newRow("reference wrote the room left too")
        << int(EditorSetting::ReferenceLanguage)
        << QByteArray("[Fonts]\r\nForm=x\r\n[Editor]\r\nReference_language=en.gz\r\n");
    QTest::newRow("the typing limit wrote the others too")
        << int(EditorSetting::TypingLimit) << QByteArray("[Fonts]\r\nForm=x\r\n[Editor]\r\nTyping_limit=soft\r\n");
}

// Each of the editor's settings is written when the user sets it, and no other with it.
void TestSettingsFile::editorSettingWrittenAlone()
{
    QFETCH(int, setting);
    QFETCH(QByteArray, written);
    writeFile(settingsPath(), "[Fonts]\r\nForm=x\r\n");
    // All three members are set, so a key written by mistake would appear in the file and break
    // the comparison.
    EditorSettings settings;
    settings.showRoomLeft = false;
    settings.referenceLanguage = u"en.gz"_s;
    settings.softTypingLimit = true;
    SettingsFile().writeEditorSetting(EditorSetting(setting), settings);
    QCOMPARE(readFile(settingsPath()), written);
}

void TestSettingsFile::replaceSettingsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    // Match case, whole words, regular expression, rows shown.
    QTest::addColumn<QList<bool>>("options");
    // Also the expected result for values that cannot be read, so a damaged line never turns an
    // option on.
    const QList<bool> defaults{false, false, false, false};
    QTest::newRow("no section turned an option on") << QByteArray("[Editor]\r\n") << defaults;
    QTest::newRow("the options were lost")
        << QByteArray("[Replace]\r\nMatch_case=1\r\nWhole_words=1\r\nRegular_expression=1\r\nScope=shown\r\n")
        << QList<bool>{true, true, true, true};
    // One bad value of each kind: a word, nothing, a number with a letter after it and an unknown
    // scope.
    QTest::newRow("values that do not parse gave no defaults")
        << QByteArray("[Replace]\r\nMatch_case=yes\r\nWhole_words=\r\nRegular_expression=1x\r\nScope=some\r\n")
        << defaults;
    QTest::newRow("0 turned an option on") << QByteArray("[Replace]\r\nMatch_case=0\r\nScope=all\r\n") << defaults;
    QTest::newRow("the scope in capitals was lost")
        << QByteArray("[Replace]\r\nScope=Shown\r\n") << QList<bool>{false, false, false, true};
    QTest::newRow("a key of another section was taken")
        << QByteArray("[Editor]\r\nMatch_case=1\r\n[Replace]\r\n") << defaults;
}

void TestSettingsFile::replaceSettingsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, options);
    writeFile(settingsPath(), file);
    const ReplaceSettings settings = SettingsFile().readReplaceSettings();
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE((QList<bool>{settings.matchCase, settings.wholeWords, settings.regularExpression, settings.rowsShown}),
             options);
}

void TestSettingsFile::replaceSettingWrittenAlone_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("match case wrote the others too")
        << int(ReplaceSetting::MatchCase) << QByteArray("[Fonts]\r\nForm=x\r\n[Replace]\r\nMatch_case=1\r\n");
    // wholeWords is left at its default in the test, so this row shows that an option that is off
    // is written as 0 and not left out.
    QTest::newRow("whole words wrote the others too")
        << int(ReplaceSetting::WholeWords) << QByteArray("[Fonts]\r\nForm=x\r\n[Replace]\r\nWhole_words=0\r\n");
    QTest::newRow("the regular expression wrote the others too")
        << int(ReplaceSetting::RegularExpression)
        << QByteArray("[Fonts]\r\nForm=x\r\n[Replace]\r\nRegular_expression=1\r\n");
    QTest::newRow("the scope wrote the others too")
        << int(ReplaceSetting::Scope) << QByteArray("[Fonts]\r\nForm=x\r\n[Replace]\r\nScope=shown\r\n");
}

// Each option of find and replace is written when the user sets it, and no other with it.
void TestSettingsFile::replaceSettingWrittenAlone()
{
    QFETCH(int, setting);
    QFETCH(QByteArray, written);
    writeFile(settingsPath(), "[Fonts]\r\nForm=x\r\n");
    // wholeWords stays unset on purpose; the other three are on, so each would be noticed if it
    // were written along with the chosen one.
    ReplaceSettings settings;
    settings.matchCase = true;
    settings.regularExpression = true;
    settings.rowsShown = true;
    SettingsFile().writeReplaceSetting(ReplaceSetting(setting), settings);
    QCOMPARE(readFile(settingsPath()), written);
}

void TestSettingsFile::memorySourcesRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("no section gave a source") << QByteArray("[Editor]\r\n") << QStringList();
    // The numbers in the keys give the order, not the order of the lines.
    QTest::newRow("the sources were lost or reordered")
        << QByteArray("[Memory]\r\nSource_2=/old/pack\r\nSource_1=/tm/old.tmx\r\n")
        << QStringList{u"/tm/old.tmx"_s, u"/old/pack"_s};
    // Keys are counted up from Source_1 and the first missing number ends the list, so Source_3 is
    // not reached.
    QTest::newRow("a source after a gap was taken")
        << QByteArray("[Memory]\r\nSource_1=/a\r\nSource_3=/c\r\n") << QStringList{u"/a"_s};
    // An empty value ends the list just as a missing key does. Writing relies on this to shorten a
    // list.
    QTest::newRow("an emptied key did not end the list")
        << QByteArray("[Memory]\r\nSource_1=/a\r\nSource_2=\r\nSource_3=/c\r\n") << QStringList{u"/a"_s};
    QTest::newRow("the key in other letters was lost")
        << QByteArray("[memory]\r\nsource_1=/a\r\n") << QStringList{u"/a"_s};
    QTest::newRow("a key of another section was taken")
        << QByteArray("[Editor]\r\nSource_1=/a\r\n[Memory]\r\n") << QStringList();
}

void TestSettingsFile::memorySourcesRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, sources);
    writeFile(settingsPath(), file);
    QCOMPARE(SettingsFile().readMemorySettings().sources, sources);
}

void TestSettingsFile::memorySourcesWritten_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("the first source was not added") << QByteArray("[Fonts]\r\nForm=x\r\n") << QStringList{u"/a"_s}
                                                    << QByteArray("[Fonts]\r\nForm=x\r\n[Memory]\r\nSource_1=/a\r\n");
    // Three sources become two: /c moves up to Source_2 and Source_3 is emptied, not deleted. Had
    // the old Source_3 kept its value, /c would be read twice.
    QTest::newRow("a removed source was read again")
        << QByteArray("[Memory]\r\nSource_1=/a\r\nSource_2=/b\r\nSource_3=/c\r\n[Fonts]\r\nForm=x\r\n")
        << QStringList{u"/a"_s, u"/c"_s}
        << QByteArray("[Memory]\r\nSource_1=/a\r\nSource_2=/c\r\nSource_3=\r\n[Fonts]\r\nForm=x\r\n");
    // Emptying Source_1 is enough to make the whole list read back as empty.
    QTest::newRow("the last source removed stayed")
        << QByteArray("[Memory]\r\nSource_1=/a\r\n") << QStringList() << QByteArray("[Memory]\r\nSource_1=\r\n");
}

// The list is written whole, and what is written reads back as the list.
void TestSettingsFile::memorySourcesWritten()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, sources);
    QFETCH(QByteArray, written);
    writeFile(settingsPath(), before);
    SettingsFile().writeMemorySettings({sources});
    QCOMPARE(readFile(settingsPath()), written);
    // A new object does the reading, so the list has to come from the file and not from anything
    // the writer remembers.
    QCOMPARE(SettingsFile().readMemorySettings().sources, sources);
}

KORVEX_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
