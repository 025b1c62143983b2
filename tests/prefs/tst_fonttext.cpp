/*
 * Checks the conversion between a font and its one-line text, in both directions, and the
 * tokenizer helpers for delimited text. The text has fields divided by bars: colour, height, face
 * name, pitch, pixels per inch, point size and four style flags. Reading starts from a font that
 * is already filled, so the tests also show which of its properties a text replaces and which
 * remain when reading stops at an error. Row names state the failure that a row would reveal, not
 * the expected behaviour.
 */
#include "FontText.h"
#include "RuntimeErrors.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// In the texts this system colour is written as the number -16777208.
constexpr ColorValue WindowText = ColorValue::system(SystemColor::WindowText);

FontValue font(ColorValue color, qint32 height, const QString &name, FontPitch pitch, qint32 pixelsPerInch,
               FontStyles style = {})
{
    FontValue value;
    value.setColor(color);
    value.setHeight(height);
    value.setName(name);
    value.setPitch(pitch);
    value.setPixelsPerInch(pixelsPerInch);
    value.setStyle(style);
    return value;
}

// What each text is read into: a bold 12-point Courier New in clRed at 120 pixels per inch.
FontValue startFont()
{
    // 12 points at 120 pixels per inch are 12 * 120 / 72 = 20 pixels, held as the negative height
    // -20.
    return font(ColorValue(0x0000FF), -20, u"Courier New"_s, FontPitch::Fixed, 120, FontStyle::Bold);
}

} // namespace

class TestFontText : public QObject
{
    Q_OBJECT

private slots:
    void textToFont_data();
    void textToFont();
    void unreadableText_data();
    void unreadableText();
    void fontToText_data();
    void fontToText();
    void heightOfNoWholePointSize();
    void nextToken_data();
    void nextToken();
    void isDelimiter_data();
    void isDelimiter();
};

void TestFontText::textToFont_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FontValue>("expected");

    const FontValue start = startFont();
    // The height follows from the size: 10 * 96 / 72 = 13.3, rounded to 13 and held as -13.
    QTest::newRow("default grid font misread")
        << u"-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn"_s
        << font(WindowText, -13, u"Lucida Sans Unicode"_s, FontPitch::Default, 96);
    QTest::newRow("a flag of the four lost")
        << u"-16777208|-11|Tahoma|0|96|8|yyyy"_s
        << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96,
                FontStyle::Bold | FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut);
    // The flags stand for bold, italic, underline and strike-out in this order, so ynyn is bold
    // and underline.
    QTest::newRow("flags read in the wrong order")
        << u"-16777208|-11|Tahoma|0|96|8|ynyn"_s
        << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96, FontStyle::Bold | FontStyle::Underline);
    QTest::newRow("capital Y taken for a flag")
        << u"-16777208|-11|Tahoma|0|96|8|YYYY"_s << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96);
    // Six fields are enough. The start font is bold, and the absent flags have to clear that.
    QTest::newRow("earlier styles kept when the flags are missing")
        << u"-16777208|-11|Tahoma|0|96|8"_s << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96);
    // The size wins over the height field: 8 * 96 / 72 = 10.7 gives -11, and the -99 is dropped.
    QTest::newRow("height field kept over the size")
        << u"255|-99|Tahoma|1|96|8|nnnn"_s << font(ColorValue(255), -11, u"Tahoma"_s, FontPitch::Variable, 96);
    // The pixels per inch of the text itself count: 10 * 120 / 72 = 16.7 gives -17.
    QTest::newRow("size reckoned at the wrong pixels per inch")
        << u"-16777208|-11|Tahoma|2|120|10|nnnn"_s << font(WindowText, -17, u"Tahoma"_s, FontPitch::Fixed, 120);
    QTest::newRow("pitch outside its range kept")
        << u"-16777208|-11|Tahoma|7|96|8|nnnn"_s << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96);
    QTest::newRow("hexadecimal colour refused")
        << u"$FF|-11|Tahoma|0|96|8|nnnn"_s << font(ColorValue(255), -11, u"Tahoma"_s, FontPitch::Default, 96);
    QTest::newRow("empty text changed the font") << QString() << start;
}

void TestFontText::textToFont()
{
    QFETCH(QString, text);
    QFETCH(FontValue, expected);

    FontValue value = startFont();
    TextToFont(text, value);
    // Compared as texts first, since a mismatch there prints both fonts in readable form; the
    // second check compares the values themselves.
    QCOMPARE(FontToText(value), FontToText(expected));
    QCOMPARE(value, expected);
}

void TestFontText::unreadableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<FontValue>("applied");

    const FontValue start = startFont();
    // Fields are applied as they are read, with no going back on an error. The five before the
    // missing size therefore stay in the font, while the flags are not reached and the start
    // font's bold remains.
    FontValue fiveFields = font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96, FontStyle::Bold);
    QTest::newRow("fewer than six fields accepted")
        << u"-16777208|-11|Tahoma|0|96"_s << u"'' is not a valid integer value"_s << fiveFields;
    QTest::newRow("colour that is no number accepted")
        << u"red|-11|Tahoma|0|96|8|nnnn"_s << u"'red' is not a valid integer value"_s << start;
    // The height field's -99 remains here because the size that would replace it cannot be read.
    FontValue badSize = font(WindowText, -99, u"Tahoma"_s, FontPitch::Default, 96, FontStyle::Bold);
    QTest::newRow("size that is no number accepted")
        << u"-16777208|-99|Tahoma|0|96|8pt|nnnn"_s << u"'8pt' is not a valid integer value"_s << badSize;
    // Delimiters in a row count as one, so an empty face name shifts every later field.
    FontValue shifted = font(WindowText, -11, u"0"_s, FontPitch::Default, 8, FontStyle::Bold);
    // Read in order, 0 becomes the face name, 96 the pitch, which is out of range and so turns
    // into the default, and 8 the pixels per inch. That leaves nnnn to be read as the size, which
    // fails.
    QTest::newRow("empty field not merged into the next")
        << u"-16777208|-11||0|96|8|nnnn"_s << u"'nnnn' is not a valid integer value"_s << shifted;
}

void TestFontText::unreadableText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(FontValue, applied);

    FontValue value = startFont();
    try {
        TextToFont(text, value);
        // QFAIL returns from the test, so the check after the block is reached only when a
        // ConvertError was caught.
        QFAIL("the text was read");
    } catch (const ConvertError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(value, applied);
}

void TestFontText::fontToText_data()
{
    QTest::addColumn<FontValue>("value");
    QTest::addColumn<QString>("text");

    // The size is reckoned from the height: 11 * 72 / 96 = 8.25, written as 8.
    QTest::newRow("8-point bold Tahoma misspelt")
        << font(WindowText, -11, u"Tahoma"_s, FontPitch::Default, 96, FontStyle::Bold)
        << u"-16777208|-11|Tahoma|0|96|8|ynnn"_s;
    QTest::newRow("pitch or last flags misplaced")
        << font(ColorValue(0x808000), -16, u"DejaVu Sans Mono"_s, FontPitch::Fixed, 120,
                FontStyle::Italic | FontStyle::StrikeOut)
        << u"8421376|-16|DejaVu Sans Mono|2|120|10|nyny"_s;
    // The size has the opposite sign of the height: 16 * 72 / 96 = 12, so the positive height 16
    // is written with the size -12.
    QTest::newRow("size of a cell height not negative")
        << font(WindowText, 16, u"Tahoma"_s, FontPitch::Variable, 96) << u"-16777208|16|Tahoma|1|96|-12|nnnn"_s;
}

void TestFontText::fontToText()
{
    QFETCH(FontValue, value);
    QFETCH(QString, text);
    QCOMPARE(FontToText(value), text);
}

// Such a height changes once and then holds: 15 * 72 / 96 = 11.25 is written as 11 again, which
// reads back as 15 pixels.
void TestFontText::heightOfNoWholePointSize()
{
    // 14 pixels at 96 per inch are 10.5 points, written as 11, which read back are 15 pixels.
    const FontValue written = font(WindowText, -14, u"Tahoma"_s, FontPitch::Default, 96, FontStyle::Italic);
    QCOMPARE(FontToText(written), u"-16777208|-14|Tahoma|0|96|11|nynn"_s);
    FontValue read = startFont();
    TextToFont(FontToText(written), read);
    FontValue expected = written;
    expected.setHeight(-15);
    QCOMPARE(read, expected);
}

// The delimiter that ends a token stays at the front of the rest, and the next call drops it as a
// leading one: "|ab|cd" gives ab and leaves "|cd", which in turn gives cd and leaves nothing.
void TestFontText::nextToken_data()
{
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("rest");

    const QString bar = u"|"_s;
    QTest::newRow("empty text gave a token") << bar << QString() << QString() << QString();
    QTest::newRow("ending delimiter taken with the token") << bar << u"ab|cd"_s << u"ab"_s << u"|cd"_s;
    QTest::newRow("leading delimiter kept") << bar << u"|ab|cd"_s << u"ab"_s << u"|cd"_s;
    QTest::newRow("delimiters in a row not all dropped") << bar << u"|||ab"_s << u"ab"_s << QString();
    QTest::newRow("last token not taken whole") << bar << u"ab"_s << u"ab"_s << QString();
    QTest::newRow("trailing delimiter lost") << bar << u"ab|"_s << u"ab"_s << u"|"_s;
    QTest::newRow("only delimiters gave a token") << bar << u"||"_s << QString() << QString();
    QTest::newRow("second delimiter ignored") << u",;"_s << u";a;b,c"_s << u"a"_s << u";b,c"_s;
    QTest::newRow("no delimiters split the text") << QString() << u"a|b"_s << u"a|b"_s << QString();
    QTest::newRow("blanks taken for delimiters") << bar << u" a |b"_s << u" a "_s << u"|b"_s;
}

void TestFontText::nextToken()
{
    QFETCH(QString, delimiters);
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(QString, rest);

    // The call takes the token out of `text` itself, so the rest can be checked only after it.
    QCOMPARE(NextToken(delimiters, text), token);
    QCOMPARE(text, rest);
}

void TestFontText::isDelimiter_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<bool>("expected");

    QTest::newRow("the delimiter refused") << u"|"_s << u"|"_s << true;
    QTest::newRow("second of the delimiters refused") << u";"_s << u",;"_s << true;
    QTest::newRow("other character taken") << u"a"_s << u"|"_s << false;
    QTest::newRow("empty string taken") << QString() << u"|"_s << false;
    // Only a string of exactly one character can match, so this one is refused though both its
    // characters are delimiters.
    QTest::newRow("two delimiters taken for one") << u"||"_s << u"|"_s << false;
    QTest::newRow("no delimiters at all matched") << u"|"_s << QString() << false;
}

void TestFontText::isDelimiter()
{
    QFETCH(QString, character);
    QFETCH(QString, delimiters);
    QFETCH(bool, expected);
    QCOMPARE(IsDelimiter(character, delimiters), expected);
}

QTEST_GUILESS_MAIN(TestFontText)
#include "tst_fonttext.moc"
