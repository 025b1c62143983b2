/*
 * Checks how colour, font and label values in the Windows manner turn into Qt's: ColorValue to
 * QColor, FontValue to QFont, and widgets that carry them. initTestCase() gives the application a
 * palette in which the roles can be told apart, and cleanupTestCase() puts the former one back; a
 * test that changes the palette in between restores distinctPalette() for the tests after it. The
 * label tests measure against Qt's own font metrics and against the pixels of a QLabel. Most data
 * rows are named after the fault that their failure shows, not after the expected result.
 */
#include "ColorBox.h"
#include "ColorValue.h"
#include "ControlLook.h"
#include "FontValue.h"
#include "Label.h"
#include "StringGrid.h"
#include "TestMain.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint32 Lowest = std::numeric_limits<qint32>::min();
constexpr qint32 Highest = std::numeric_limits<qint32>::max();

// A palette in which every role of every group has a colour of its own, so that
// a system colour taken from the wrong role shows.
QPalette distinctPalette()
{
    QPalette palette;
    int shade = 1;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // NoRole lies among the numbered roles but names no colour.
            if (role == QPalette::NoRole)
                continue;
            // The red part alone keeps the colours apart: it counts up from 1, and three groups of
            // roles stay far below 256. The first colour is (1, 254, 7), the second (2, 253, 14).
            palette.setColor(group, static_cast<QPalette::ColorRole>(role),
                             QColor(shade, 255 - shade, 7 * shade % 256));
            ++shade;
        }
    }
    return palette;
}

FontValue plainFont(const QString &name, qint32 height)
{
    FontValue font;
    font.setName(name);
    font.setHeight(height);
    // A fixed resolution keeps conversions between size and height the same on every screen.
    font.setPixelsPerInch(96);
    return font;
}

} // namespace

class TestControlLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void colorValues_data();
    void colorValues();
    void systemColorsFollowThePalette();
    void mulDivRounding_data();
    void mulDivRounding();
    void sizeAndHeight_data();
    void sizeAndHeight();
    void qtFont();
    void fontReachesFollowingControls();
    void valuesKeptAsGiven();
    void colorBoxLists_data();
    void colorBoxLists();
    void colorBoxItems();
    void colorBoxChangedByUserOnly();
    void labelWidthFollowsItsText();
    void labelAccelerators_data();
    void labelAccelerators();

private:
    // Held until cleanupTestCase(), since the application palette is shared by the whole process.
    QPalette m_original;
};

void TestControlLook::initTestCase()
{
    m_original = QGuiApplication::palette();
    QGuiApplication::setPalette(distinctPalette());
}

void TestControlLook::cleanupTestCase()
{
    QGuiApplication::setPalette(m_original);
}

void TestControlLook::colorValues_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QColor>("expected");

    const QPalette p = distinctPalette();
    // A plain colour has red in its lowest byte and blue in its third. 0x0000FF is therefore red,
    // and 0x02FF8000 in the next row is blue 0xFF, green 0x80 and red 0, its top byte 0x02 left
    // out.
    QTest::newRow("plain colour not read as BGR") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("plain colour's high byte not ignored") << qint32(0x02FF8000) << QColor(0, 0x80, 0xFF);
    // From here on the values are system colours: the low byte picks the role. The expected colour
    // is that of the active group, which p.color() uses when no group is named; only clGrayText
    // asks for the disabled one.
    QTest::newRow("clBtnFace not the button face") << qint32(0xFF00000F) << p.color(QPalette::Button);
    QTest::newRow("clBtnShadow not the dark edge") << qint32(0xFF000010) << p.color(QPalette::Dark);
    QTest::newRow("clWindow not the base") << qint32(0xFF000005) << p.color(QPalette::Base);
    QTest::newRow("clWindowText not the window text") << qint32(0xFF000008) << p.color(QPalette::WindowText);
    QTest::newRow("clHighlight not the highlight") << qint32(0xFF00000D) << p.color(QPalette::Highlight);
    QTest::newRow("clHighlightText not the highlighted text")
        << qint32(0xFF00000E) << p.color(QPalette::HighlightedText);
    QTest::newRow("clBtnText not the button text") << qint32(0xFF000012) << p.color(QPalette::ButtonText);
    QTest::newRow("clGrayText not the disabled text")
        << qint32(0xFF000011) << p.color(QPalette::Disabled, QPalette::Text);
    QTest::newRow("clInfoBk not the tooltip base") << qint32(0xFF000018) << p.color(QPalette::ToolTipBase);
    QTest::newRow("clMenuBar not the window") << qint32(0xFF00001E) << p.color(QPalette::Window);
    // An index without a palette role, here 0x19, and one beyond the table, 0x1F, both fall back
    // to black instead of failing.
    QTest::newRow("index without a role not black") << qint32(0xFF000019) << QColor(Qt::black);
    QTest::newRow("index past the last not black") << qint32(0xFF00001F) << QColor(Qt::black);
    // 0x80AB0005 has its highest bit set and the low byte 5, so it must give the same colour as
    // 0xFF000005 above.
    QTest::newRow("other bytes of a system colour not ignored") << qint32(0x80AB0005) << p.color(QPalette::Base);
}

void TestControlLook::colorValues()
{
    QFETCH(qint32, value);
    QFETCH(QColor, expected);
    QCOMPARE(ColorValue(value).toQColor(), expected);
}

void TestControlLook::systemColorsFollowThePalette()
{
    // Made before the palette changes, so the magenta below shows that toQColor() looks the colour
    // up at each call and does not keep the one from construction.
    const ColorValue face = ColorValue::system(SystemColor::BtnFace);
    // 0xFF00000F read as a signed 32-bit number: 15 - 16777216.
    QCOMPARE(face.value(), -16777201);
    QPalette palette = distinctPalette();
    palette.setColor(QPalette::Button, Qt::magenta);
    QGuiApplication::setPalette(palette);
    QCOMPARE(face.toQColor(), QColor(Qt::magenta));
    QGuiApplication::setPalette(distinctPalette());
}

void TestControlLook::mulDivRounding_data()
{
    QTest::addColumn<qint32>("a");
    QTest::addColumn<qint32>("b");
    QTest::addColumn<qint32>("c");
    QTest::addColumn<qint32>("expected");

    // mulDiv(a, b, c) is a * b / c rounded to the nearest whole number: 960 / 72 is 13.33 and
    // gives 13.
    QTest::newRow("exact") << 10 << 96 << 72 << 13;
    // Halves move away from zero on either side, so 3.5 becomes 4 and, in the next two rows, -3.5
    // becomes -4.
    QTest::newRow("half not away from zero") << 7 << 1 << 2 << 4;
    QTest::newRow("negative half not away from zero") << -7 << 1 << 2 << -4;
    QTest::newRow("negative divisor sign lost") << 7 << 1 << -2 << -4;
    QTest::newRow("below half rounded up") << 10 << 1 << 3 << 3;
    // -1 answers both a zero divisor and a result too large for qint32: in the next row 2147483647
    // * 96 / 72 is about 2863311529. A caller cannot tell it from a true result of -1.
    QTest::newRow("zero divisor crashed") << 10 << 96 << 0 << -1;
    QTest::newRow("overflowing result wrapped") << Highest << 96 << 72 << -1;
    // The lowest value has no positive counterpart in 32 bits, so taking its magnitude needs a
    // wider type.
    QTest::newRow("lowest value overflowed") << Lowest << 1 << 1 << Lowest;
    // The product 4294967294 does not fit in qint32, but the quotient 1073741823.5 does once it is
    // rounded up.
    QTest::newRow("product past 32 bits lost") << Highest << 2 << 4 << 1073741824;
}

void TestControlLook::mulDivRounding()
{
    QFETCH(qint32, a);
    QFETCH(qint32, b);
    QFETCH(qint32, c);
    QFETCH(qint32, expected);
    QCOMPARE(mulDiv(a, b, c), expected);
}

void TestControlLook::sizeAndHeight_data()
{
    QTest::addColumn<qint32>("pixelsPerInch");
    QTest::addColumn<qint32>("height");
    QTest::addColumn<qint32>("size");
    QTest::addColumn<qint32>("heightOfSize");

    // The size that a height gives, and the height that this size then gives.
    QTest::newRow("8-point window font") << 96 << -11 << 8 << -11;
    // The size is the height times 72 over the pixels per inch, with its sign turned; the way back
    // swaps the two factors. Here 13 * 72 / 96 is 9.75, so 10, and 10 * 96 / 72 is 13.33, so -13
    // again.
    QTest::newRow("10-point grid font") << 96 << -13 << 10 << -13;
    // The two roundings need not cancel out: -14 gives 10.5 and so 11, but 11 gives 14.67 and so
    // -15.
    QTest::newRow("half point not rounded away from zero") << 96 << -14 << 11 << -15;
    QTest::newRow("cell height's size not negative") << 96 << 16 << -12 << 16;
    QTest::newRow("other pixels per inch ignored") << 120 << -17 << 10 << -17;
    // The size 1 is mulDiv's -1 for a zero divisor with its sign turned. On the way back 1 * 0 /
    // 72 gives the height 0.
    QTest::newRow("zero pixels per inch divided by") << 0 << -13 << 1 << 0;
    // At 72 pixels per inch size and height differ in sign only, and the lowest value cannot be
    // negated in 32 bits, so it comes out unchanged both ways.
    QTest::newRow("lowest height negated") << 72 << Lowest << Lowest << Lowest;
}

void TestControlLook::sizeAndHeight()
{
    QFETCH(qint32, pixelsPerInch);
    QFETCH(qint32, height);
    QFETCH(qint32, size);
    QFETCH(qint32, heightOfSize);

    FontValue font;
    // Has to be set before size() and setSize() are called, as both convert with it.
    font.setPixelsPerInch(pixelsPerInch);
    font.setHeight(height);
    QCOMPARE(font.size(), size);
    font.setSize(size);
    QCOMPARE(font.height(), heightOfSize);
}

void TestControlLook::qtFont()
{
    FontValue value = plainFont(u"DejaVu Sans Mono"_s, -15);
    value.setPitch(FontPitch::Fixed);
    value.setStyle(FontStyle::Italic | FontStyle::StrikeOut);
    const QFont font = value.toQFont();
    QCOMPARE(font.family(), u"DejaVu Sans Mono"_s);
    QCOMPARE(font.pixelSize(), 15);
    QVERIFY(font.italic() && font.strikeOut() && !font.bold() && !font.underline());
    QVERIFY(font.fixedPitch());
    // A height of either sign ends as a positive pixel size: -15 gave 15 above, and 20 gives 20.
    QCOMPARE(plainFont(u"Tahoma"_s, 20).toQFont().pixelSize(), 20);
    // Height 0 asks for no particular size and leaves that of the application's default font.
    QCOMPARE(plainFont(u"Tahoma"_s, 0).toQFont().pointSizeF(), QFont().pointSizeF());
}

void TestControlLook::fontReachesFollowingControls()
{
    QWidget window;
    auto *following = new QLabel(&window);
    auto *own = new QLabel(&window);
    // Sets family, size and weight but not the slant. Qt fills what a widget's font leaves open
    // from its parent, so without keepOwnFont() the window's italic could still come through.
    QFont ownFont(u"DejaVu Serif"_s);
    ownFont.setPixelSize(15);
    ownFont.setBold(true);
    own->setFont(ownFont);
    keepOwnFont(*own);
    // Taken after keepOwnFont(), so that the comparison further down sees only what the window's
    // font does.
    const QFont ownBefore = own->font();
    const QColor ownColor = own->palette().color(QPalette::WindowText);
    // A control given its font by setControlFont() must keep it too, when the window gets another
    // one afterwards.
    auto *grid = new StringGrid(&window);
    setControlFont(*grid, plainFont(u"DejaVu Sans"_s, -13));

    FontValue value = plainFont(u"DejaVu Sans Mono"_s, -16);
    value.setStyle(FontStyle::Italic | FontStyle::Underline);
    value.setColor(ColorValue(0x0000FF));
    setControlFont(window, value);

    QCOMPARE(following->font().family(), u"DejaVu Sans Mono"_s);
    QCOMPARE(following->font().pixelSize(), 16);
    QVERIFY(following->font().italic() && following->font().underline());
    QCOMPARE(following->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(own->font(), ownBefore);
    QVERIFY(!own->font().italic());
    QCOMPARE(own->palette().color(QPalette::WindowText), ownColor);
    QCOMPARE(grid->font().family(), u"DejaVu Sans"_s);
    QVERIFY(!grid->font().italic() && !grid->font().underline());
    // plainFont() names no colour, so the grid's text has the system's window text colour and not
    // the window's red.
    QCOMPARE(grid->palette().color(QPalette::Text), systemColor(SystemColor::WindowText));

    // Here the parent's bold and italic come straight from Qt. A control font without styles must
    // turn them off explicitly; merely leaving them unset would let the child inherit both.
    QWidget parent;
    QFont boldItalic = parent.font();
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    parent.setFont(boldItalic);
    QWidget child(&parent);
    setControlFont(child, plainFont(u"Tahoma"_s, -11));
    QVERIFY(!child.font().bold() && !child.font().italic());
}

void TestControlLook::valuesKeptAsGiven()
{
    QWidget window;
    StringGrid grid;
    // Before anything is set the getters report no value, rather than one worked out from Qt's
    // font or palette.
    QVERIFY(!controlFont(window));
    QVERIFY(!controlColor(window));
    QVERIFY(!fixedColor(grid));

    const FontValue font = plainFont(u"Tahoma"_s, -14);
    setControlFont(window, font);
    QCOMPARE(controlFont(window), font);

    // A system colour is stored as one, though it draws as the palette's colour.
    const ColorValue face = ColorValue::system(SystemColor::BtnFace);
    setControlColor(window, face);
    QCOMPARE(controlColor(window), face);
    QCOMPARE(window.palette().color(QPalette::Window), distinctPalette().color(QPalette::Button));

    // Both colours go to the same grid, so one overwriting the other would show.
    setControlColor(grid, ColorValue::system(SystemColor::InfoBk));
    setFixedColor(grid, ColorValue(0x00FF00));
    QCOMPARE(controlColor(grid), ColorValue::system(SystemColor::InfoBk));
    QCOMPARE(grid.color(), distinctPalette().color(QPalette::ToolTipBase));
    QCOMPARE(fixedColor(grid), ColorValue(0x00FF00));
    QCOMPARE(grid.fixedColor(), QColor(Qt::green));
}

void TestControlLook::colorBoxLists_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("count");
    // Goes with the next column position by position: names[i] is the text expected in row
    // rows[i]. The rows are samples; the count notices entries added or lost between them.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("rows");

    // Row 20 begins the system colours, which follow in the order of their index: clBtnFace, index
    // 15, is in row 35. clMenuBar has index 30 but row 49, the last of the 50, because one index
    // before it has no row.
    QTest::newRow("settings colours misnamed or misplaced")
        << int(ColorBox::ColorList::Constants) << 50
        << QStringList{u"clBlack"_s,     u"clWhite"_s,   u"clMoneyGreen"_s, u"clMedGray"_s,
                       u"clScrollBar"_s, u"clBtnFace"_s, u"cl3DDkShadow"_s, u"clMenuBar"_s}
        << QList<int>{0, 15, 16, 19, 20, 35, 41, 49};
    QTest::newRow("font colours misnamed or misplaced")
        << int(ColorBox::ColorList::FontColors) << 16 << QStringList{u"Black"_s, u"Maroon"_s, u"Aqua"_s, u"White"_s}
        << QList<int>{0, 1, 14, 15};
}

void TestControlLook::colorBoxLists()
{
    QFETCH(int, list);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, rows);

    const ColorBox box(nullptr, static_cast<ColorBox::ColorList>(list));
    QCOMPARE(box.count(), count);
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(box.itemText(rows[i]), names[i]);
    // findText() gives -1 for a text that no row has, so neither list may offer these entries.
    for (const QString &none : {u"clNone"_s, u"clDefault"_s, u"Custom..."_s, u"None"_s, u"Default"_s})
        QCOMPARE(box.findText(none), -1);
}

void TestControlLook::colorBoxItems()
{
    ColorBox box;
    QCOMPARE(box.view()->sizeHintForRow(0), 16);
    // Red 0x80 and green 0x80 with no blue, which is the olive checked in the swatch below.
    box.setSelected(ColorValue(0x008080));
    QCOMPARE(box.currentText(), u"clOlive"_s);
    // The centre pixel shows the fill and the corner pixel the black frame around it.
    const QImage swatch = box.itemIcon(box.currentIndex()).pixmap(box.iconSize()).toImage();
    QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0x80, 0x80, 0));
    QCOMPARE(swatch.pixelColor(0, 0), QColor(Qt::black));
    // A colour that is not in the list clears the selection instead of adding a row or keeping
    // clOlive.
    box.setSelected(ColorValue(0x123456));
    QCOMPARE(box.currentIndex(), -1);
    // Without a current row selected() answers 0, which is also plain black; currentIndex() tells
    // the two cases apart.
    QCOMPARE(box.selected(), ColorValue(0));
}

void TestControlLook::colorBoxChangedByUserOnly()
{
    ColorBox box;
    QSignalSpy changed(&box, &ColorBox::changed);
    box.setSelected(ColorValue::system(SystemColor::BtnFace));
    box.setCurrentIndex(3);
    // Both calls above move the current row, so a signal tied to Qt's currentIndexChanged would
    // have been counted twice by now.
    QCOMPARE(changed.count(), 0);
    // The key moves from row 3 to row 4, whose value 0x800000 has only its blue byte set.
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(box.selected(), ColorValue(0x800000));
}

// As a label of the Windows toolkit: a text or font set makes the label as wide as
// its text, from where it stands; a fixed-size label keeps its size.
void TestControlLook::labelWidthFollowsItsText()
{
    QWidget window;
    QFont small(u"DejaVu Sans"_s);
    small.setPixelSize(11);
    window.setFont(small);
    Label label(&window);
    label.setGeometry(10, 20, 40, 13);
    // A function rather than a number, because the label's font and text change between the
    // comparisons. TextShowMnemonic leaves the "&" of an accelerator out of the width.
    const auto textWidth = [&label] { return label.fontMetrics().size(Qt::TextShowMnemonic, label.text()).width(); };

    label.setText(u"Forms color"_s);
    QCOMPARE(label.geometry(), QRect(10, 20, textWidth(), 13));
    const int smallWidth = label.width();

    QFont large = small;
    large.setPixelSize(15);
    // The label has no font of its own and takes the window's, so this change must resize it just
    // as a new text does.
    window.setFont(large);
    // Needed beside the next check, which measures with the label's own font and would also pass
    // if the new font had never arrived.
    QVERIFY(label.width() > smallWidth);
    QCOMPARE(label.geometry(), QRect(10, 20, textWidth(), 13));

    label.setText(QString());
    QCOMPARE(label.width(), 0);

    label.setAutoSize(false);
    // The empty text left the label with no width, so it gets a size that the text and font below
    // must not touch.
    label.setGeometry(10, 20, 40, 13);
    label.setText(u"A text far wider than the label"_s);
    window.setFont(small);
    QCOMPARE(label.geometry(), QRect(10, 20, 40, 13));
    // Turning the automatic size on fits the label at once, without waiting for a new text or
    // font.
    label.setAutoSize(true);
    QCOMPARE(label.geometry(), QRect(10, 20, textWidth(), 13));
}

void TestControlLook::labelAccelerators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    // False asks for exactly the pixels of a plain label; true allows extra ink below the line,
    // under the first letter.
    QTest::addColumn<bool>("underlined");
    QTest::newRow("&& shown doubled") << u"Fonts && colours"_s << u"Fonts & colours"_s << false;
    QTest::newRow("& shown before its letter") << u"&Fonts"_s << u"Fonts"_s << true;
    QTest::newRow("text without & changed") << u"Fonts"_s << u"Fonts"_s << false;
}

// "&&" shows one "&", "&x" shows x underlined: the label looks as a label without
// accelerators does with the literal text, but for the underline below the line.
void TestControlLook::labelAccelerators()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    QFETCH(bool, underlined);

    QWidget window;
    // Both labels inherit black on white, which the grey threshold in ink() relies on.
    window.setPalette(QPalette(Qt::black, Qt::white));
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(13);
    window.setFont(font);
    Label label(&window);
    // Otherwise setText() would narrow the label to its text, and its image would no longer have
    // the size of the plain one, 200 by 20.
    label.setAutoSize(false);
    label.setGeometry(0, 0, 200, 20);
    label.setText(text);
    QLabel plain(literal, &window);
    plain.setTextFormat(Qt::PlainText);
    // QLabel centres its text vertically by default; at the top, both texts stand on the same
    // pixel rows.
    plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plain.setGeometry(0, 30, 200, 20);
    window.show();

    // No flags are passed for the plain text, so an "&" in it counts with its full width, while
    // the label must leave out its accelerator mark.
    QCOMPARE(label.textWidth(), plain.fontMetrics().size(0, literal).width());
    const QImage drawn = label.grab().toImage();
    const QImage expected = plain.grab().toImage();
    if (!underlined) {
        QCOMPARE(drawn, expected);
        return;
    }
    // The letter after "&" takes the format of its own, which may move the letters
    // after it by a fraction of a pixel; below the line only the underline is new.
    const int firstLetter = label.fontMetrics().horizontalAdvance(literal.first(1));
    const auto ink = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    QList<int> underlineColumns;
    // With the text at the top, the ascent is the row of the baseline. Starting there skips the
    // letters, whose small shifts would otherwise count as new ink.
    for (int y = label.fontMetrics().ascent(); y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (ink(drawn, x, y) && !ink(expected, x, y))
                underlineColumns.append(x);
        }
    }
    // Has to come before the next line: max_element() of an empty list gives end(), which must not
    // be dereferenced.
    QVERIFY(!underlineColumns.isEmpty());
    // The first letter covers the columns 0 to firstLetter - 1, so the comparison leaves one pixel
    // of room at its right.
    QVERIFY(*std::max_element(underlineColumns.begin(), underlineColumns.end()) <= firstLetter);
}

KORVEX_TEST_MAIN(TestControlLook)
#include "tst_controllook.moc"
