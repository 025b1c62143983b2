/*
 * Turns a font into one line of text and back. FontToText joins six fields with the delimiter and
 * adds four flags; TextToFont cuts the fields off the front of a copy with NextToken, in the same
 * order, and reads the flags by position. A change to the order in one has to be made in the
 * other.
 */
#include "FontText.h"

#include "StrictInt.h"

namespace {

const QString Delimiter = QStringLiteral("|");

constexpr int FlagCount = 4;
constexpr FontStyle FlagStyles[FlagCount] = {FontStyle::Bold, FontStyle::Italic, FontStyle::Underline,
                                             FontStyle::StrikeOut};

// A cast from an unknown number would give a value outside the enumeration, so every number not
// listed becomes the default pitch.
FontPitch pitchOf(qint32 ordinal)
{
    switch (ordinal) {
    case static_cast<qint32>(FontPitch::Variable):
        return FontPitch::Variable;
    case static_cast<qint32>(FontPitch::Fixed):
        return FontPitch::Fixed;
    default:
        return FontPitch::Default;
    }
}

} // namespace

QString FontToText(const FontValue &Font)
{
    QString text = QString::number(Font.color().value()) + Delimiter + QString::number(Font.height()) + Delimiter
                   + Font.name() + Delimiter + QString::number(static_cast<qint32>(Font.pitch())) + Delimiter
                   + QString::number(Font.pixelsPerInch()) + Delimiter + QString::number(Font.size()) + Delimiter;
    for (const FontStyle style : FlagStyles)
        text += Font.style().testFlag(style) ? u'y' : u'n';
    return text;
}

void TextToFont(const QString &Text, FontValue &Font)
{
    if (Text.isEmpty())
        return;
    QString rest = Text;
    Font.setColor(ColorValue(StrToInt(NextToken(Delimiter, rest))));
    Font.setHeight(StrToInt(NextToken(Delimiter, rest)));
    Font.setName(NextToken(Delimiter, rest));
    Font.setPitch(pitchOf(StrToInt(NextToken(Delimiter, rest))));
    Font.setPixelsPerInch(StrToInt(NextToken(Delimiter, rest)));
    Font.setSize(StrToInt(NextToken(Delimiter, rest)));

    // What is left is the "|" that ended the size, then the flags.
    FontStyles style;
    // From "|ynny", flag 0 reads position 1 and sets bold, and flag 3 reads position 4 and sets
    // strikeout. Past the end mid() gives an empty string, so a missing flag is off.
    for (int flag = 0; flag < FlagCount; ++flag)
        style.setFlag(FlagStyles[flag], rest.mid(1 + flag, 1) == u"y");
    Font.setStyle(style);
}

QString NextToken(const QString &Delimiters, QString &S)
{
    if (S.isEmpty())
        return {};
    qsizetype start = 0;
    while (start < S.size() && IsDelimiter(S.mid(start, 1), Delimiters))
        ++start;
    qsizetype end = start;
    while (end < S.size() && !IsDelimiter(S.mid(end, 1), Delimiters))
        ++end;
    const QString token = S.mid(start, end - start);
    S.remove(0, end);
    return token;
}

bool IsDelimiter(const QString &C, const QString &Delimiters)
{
    return C.size() == 1 && Delimiters.contains(C.front());
}
