/*
 * Checks find and replace at two levels: on a single text, where plain text and regular
 * expressions share the options for case and whole words, and on the rows of a table, where a new
 * text must also fit its slot. Most tests take a row of a _data table, build a TextReplace from it
 * and compare the new text and the number of matches. The table tests go through ReplaceInRows,
 * which hands back the rows that fit and the rows that would be too long and leaves the table as
 * it was.
 */
#include "CheckFixtures.h"
#include "TextReplace.h"

#include <QTest>

using namespace Qt::StringLiterals;
using checkfixtures::nonBmp;

namespace {

// Each value is a bit of its own, so one int column of a data table can hold a combination such as
// Regex | WholeWords, which is 4 | 2 = 6; optionsOf() takes it apart again. The rows cast single
// flags to int because the column is declared as int.
enum Flag { Plain = 0, MatchCase = 1, WholeWords = 2, Regex = 4 };

ReplaceOptions optionsOf(int flags)
{
    ReplaceOptions options;
    options.matchCase = flags & MatchCase;
    options.wholeWords = flags & WholeWords;
    options.regularExpression = flags & Regex;
    return options;
}

// Two UTF-16 units, a high and a low surrogate, so offset 1 in it lies inside a character. The
// tests count on that length.
const QString Grin = nonBmp(U'\U0001F600');

} // namespace

class TestTextReplace : public QObject
{
    Q_OBJECT

private slots:
    void replaceAll_data();
    void replaceAll();
    void findFromAPlaceAndItsReplacement();
    void expressionThatDoesNotCompile_data();
    void expressionThatDoesNotCompile();
    void wholeWordsThatCannotCloseAreTold_data();
    void wholeWordsThatCannotCloseAreTold();
    void emptyFindFindsNothing();
    void plainWholeWordsAgreeWithTheExpressionsBoundary_data();
    void plainWholeWordsAgreeWithTheExpressionsBoundary();
    void rowAgainstItsSlot_data();
    void rowAgainstItsSlot();
    void rowsShownAreTheOnlyOnesLookedAt();
    void manyRowsOnTwoCoresKeepTheirOrder();
};

void TestTextReplace::replaceAll_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("matches");

    QTest::newRow("case ignored") << u"mobiltelefon"_s << u"Handy"_s << int(Plain) << u"MOBILTELEFON, Mobiltelefon"_s
                                  << u"Handy, Handy"_s << 2;
    QTest::newRow("Cyrillic case folded")
        << u"стереть"_s << u"Удалить"_s << int(Plain) << u"Стереть всё? СТЕРЕТЬ"_s << u"Удалить всё? Удалить"_s << 2;
    // The small sigma has two forms, one of them for the end of a word. Both must match the
    // capital one, so both words of the text are found.
    QTest::newRow("Greek case folded, final sigma as sigma")
        << u"ΛΌΓΟΣ"_s << u"x"_s << int(Plain) << u"λόγος Λόγοσ"_s << u"x x"_s << 2;
    // Both characters share their high surrogate and differ in the low one, and a surrogate alone
    // has no case. A comparison that folded case unit by unit would miss this match.
    QTest::newRow("case folded outside the BMP")
        << nonBmp(U'\U00010428') << u"x"_s << int(Plain) << u"a"_s + nonBmp(U'\U00010400') << u"ax"_s << 1;
    QTest::newRow("match case leaves the other case")
        << u"Handy"_s << u"X"_s << int(MatchCase) << u"handy Handy"_s << u"handy X"_s << 1;
    // The underscore and the digit belong to a word, so "OK_" and "2ok" stay, as does the "ok"
    // inside "book". The full stop does not, so "ok." matches.
    QTest::newRow("whole words skip the inside of a word")
        << u"ok"_s << u"X"_s << int(WholeWords) << u"ok book OK_ ok. 2ok"_s << u"X book OK_ X. 2ok"_s << 2;
    QTest::newRow("whole words in Cyrillic")
        << u"сто"_s << u"X"_s << int(WholeWords) << u"Сто стол; сто"_s << u"X стол; X"_s << 2;
    // The unit before the first "a" is a low surrogate, which says nothing by itself. Only the
    // whole character U+1D400 shows that a letter stands there and the "a" is no word of its own.
    QTest::newRow("whole words beside a letter outside the BMP")
        << u"a"_s << u"X"_s << int(WholeWords) << nonBmp(U'\U0001D400') + u"a a"_s << nonBmp(U'\U0001D400') + u"a X"_s
        << 1;
    QTest::newRow("overlapping matches, left to right")
        << u"aa"_s << u"X"_s << int(Plain) << u"aaaaa"_s << u"XXa"_s << 2;
    // The search goes on at offset 3, behind the first match, so the "aba" that begins at offset 2
    // is not found.
    QTest::newRow("overlapping matches of an expression")
        << u"aba"_s << u"X"_s << int(Regex) << u"ababa"_s << u"Xba"_s << 1;
    QTest::newRow("plain replacement is taken as it stands")
        << u"a"_s << u"\\1\\n"_s << int(Plain) << u"a"_s << u"\\1\\n"_s << 1;
    QTest::newRow("captures") << u"(\\w+)@(\\w+)"_s << u"\\2 at \\1"_s << int(Regex) << u"me@home, ты@дом"_s
                              << u"home at me, дом at ты"_s << 2;
    QTest::newRow("whole match and backslash") << u"b"_s << u"[\\0\\\\]"_s << int(Regex) << u"ab"_s << u"a[b\\]"_s << 1;
    QTest::newRow("line break") << u" +"_s << u"\\n"_s << int(Regex) << u"a  b"_s << u"a\nb"_s << 1;
    // A backslash before a character that is no known escape stays in the text, and so does one at
    // the very end with nothing after it.
    QTest::newRow("other escapes stand for themselves")
        << u"a"_s << u"\\t\\"_s << int(Regex) << u"a"_s << u"\\t\\"_s << 1;
    QTest::newRow("capture the expression does not have is empty")
        << u"(a)"_s << u"<\\5\\1>"_s << int(Regex) << u"a"_s << u"<a>"_s << 1;
    QTest::newRow("case-insensitive expression in Cyrillic")
        << u"СТЕР(ЕТЬ)"_s << u"\\1"_s << int(Regex) << u"стереть"_s << u"еть"_s << 1;
    QTest::newRow("expression's word class knows Cyrillic")
        << u"\\w+"_s << u"X"_s << int(Regex) << u"да, нет"_s << u"X, X"_s << 2;
    QTest::newRow("whole words around an expression")
        << u"o+"_s << u"X"_s << int(Regex | WholeWords) << u"oo foo"_s << u"X foo"_s << 1;
    // With the boundaries set directly around the bare expression they would bind to its outer
    // ends, as in \ba|b\b, and the "a" of "ab" would match. The alternatives have to be held
    // together first; then only the single "b" is a whole word.
    QTest::newRow("whole words around alternatives")
        << u"a|b"_s << u"X"_s << int(Regex | WholeWords) << u"ab b"_s << u"ab X"_s << 1;
    QTest::newRow("empty match at the start") << u"^"_s << u"> "_s << int(Regex) << u"ab"_s << u"> ab"_s << 1;
    // The four matches are the empty one at 0, "x" at 1, the empty one at 2, right behind "x", and
    // the empty one at the end. "a" and "b" are copied between them, which gives "-a-" and then
    // "-b-".
    QTest::newRow("empty matches between the characters")
        << u"x*"_s << u"-"_s << int(Regex) << u"axb"_s << u"-a--b-"_s << 4;
    // After the empty match at 0 the search steps on by 2 units, not 1; a match at offset 1 would
    // put the replacement between the surrogates.
    QTest::newRow("empty match steps over a whole pair")
        << u"x*"_s << u"-"_s << int(Regex) << Grin << u"-"_s + Grin + u"-"_s << 2;
    // The find is the high surrogate alone. The pair at the start begins with that unit but must
    // stay whole, so only the lone one at the end is replaced.
    QTest::newRow("find of half a pair never splits one")
        << nonBmp(U'\U0001F600').left(1) << u"X"_s << int(Plain) << Grin + u"a"_s + Grin.left(1) << Grin + u"aX"_s << 1;
    QTest::newRow("expression over a text with a lone surrogate")
        << u"b"_s << u"X"_s << int(Regex) << u"a\xD800"_s + u"b"_s << u"a\xD800"_s + u"X"_s << 1;
    // The captured unit comes back as it was in the text, not as a replacement character put in to
    // make the text valid UTF-16.
    QTest::newRow("capture of a lone surrogate keeps it")
        << u"a(.)b"_s << u"<\\1>"_s << int(Regex) << u"a\xD800"_s + u"b"_s << u"<\xD800>"_s << 1;
    QTest::newRow("no match, text as it was") << u"z"_s << u"X"_s << int(Plain) << u"abc"_s << u"abc"_s << 0;
}

void TestTextReplace::replaceAll()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(int, flags);
    QFETCH(QString, text);
    const TextReplace replace(find, replacement, optionsOf(flags));
    QVERIFY2(replace.isValid(), qPrintable(replace.error()));
    const TextReplace::Replaced replaced = replace.replaceAll(text);
    QTEST(replaced.text, "expected");
    QTEST(replaced.matches, "matches");
}

void TestTextReplace::findFromAPlaceAndItsReplacement()
{
    const TextReplace replace(u"(\\d+)"_s, u"<\\1>"_s, optionsOf(Regex));
    const QString text = u"a1 b22"_s;
    // Starting at offset 2 passes over the "1" at offset 1, so the match is "22". Its offset
    // counts from the start of the text, not from where the search began.
    const std::optional<TextMatch> match = replace.find(text, 2);
    QVERIFY(match);
    QCOMPARE(match->start, 4);
    QCOMPARE(match->length, 2);
    QCOMPARE(replace.replacementOf(text, *match), u"<22>"_s);
    QVERIFY(!replace.find(text, 6));

    // An empty match may stand at offset 6, the length of the text, so that place still has to be
    // searched. One unit further lies outside the text and gives no match.
    const TextReplace empty(u"$"_s, u"."_s, optionsOf(Regex));
    const std::optional<TextMatch> atTheEnd = empty.find(text, 6);
    QVERIFY(atTheEnd);
    QCOMPARE(atTheEnd->start, 6);
    QCOMPARE(atTheEnd->length, 0);
    QVERIFY(!empty.find(text, 7));

    // From inside a pair, the search goes on after it.
    const TextReplace letter(u"a"_s, u"b"_s, optionsOf(Regex));
    const std::optional<TextMatch> afterThePair = letter.find(Grin + u"a"_s, 1);
    QVERIFY(afterThePair);
    QCOMPARE(afterThePair->start, 2);
}

void TestTextReplace::expressionThatDoesNotCompile_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("flags");
    QTest::newRow("parenthesis left open") << u"a("_s << int(Regex);
    QTest::newRow("parenthesis left open, whole words") << u"a("_s << int(Regex | WholeWords);
    // Wrapped in a group, this would read (a)|(b) and compile, although it is broken as typed. So
    // the expression has to be judged by itself and not only in its wrapped form.
    QTest::newRow("groups that whole words would close") << u"a)|(b"_s << int(Regex | WholeWords);
    QTest::newRow("nothing to repeat") << u"*"_s << int(Regex);
}

void TestTextReplace::expressionThatDoesNotCompile()
{
    QFETCH(QString, find);
    QFETCH(int, flags);
    // Compiled exactly as typed, this gives the reason and the offset that the user must see. An
    // offset into an expression with boundaries added around it would point to the wrong place.
    const QRegularExpression qt(find);
    const TextReplace replace(find, u"x"_s, optionsOf(flags));
    QVERIFY(!replace.isValid());
    QCOMPARE(replace.error(), qt.errorString());
    QCOMPARE(replace.errorOffset(), qt.patternErrorOffset());
    // An invalid TextReplace can still be asked: it finds nothing and returns the text unchanged.
    QVERIFY(!replace.find(find));
    QCOMPARE(replace.replaceAll(u"a(b"_s).text, u"a(b"_s);
}

void TestTextReplace::wholeWordsThatCannotCloseAreTold_data()
{
    QTest::addColumn<QString>("find");
    // \Q quotes everything up to \E, and without one it quotes to the end of the expression.
    QTest::newRow("a quote to the end took the boundary in, untold") << u"\\Qa"_s;
    // (?x) turns on the extended syntax, in which # starts a comment.
    QTest::newRow("a comment to the end took the boundary in, untold") << u"a(?x)#c"_s;
}

// An expression that compiles alone may swallow the word boundary put after it: that
// is told with Qt's reason at a place within what was typed, never taken for no Find.
void TestTextReplace::wholeWordsThatCannotCloseAreTold()
{
    QFETCH(QString, find);
    QVERIFY(QRegularExpression(find).isValid());
    const TextReplace replace(find, u"x"_s, optionsOf(Regex | WholeWords));
    QVERIFY(!replace.isValid());
    QVERIFY(!replace.error().isEmpty());
    QVERIFY(replace.errorOffset() >= 0 && replace.errorOffset() <= find.size());
    QCOMPARE(replace.replaceAll(u"a c"_s).text, u"a c"_s);
}

void TestTextReplace::emptyFindFindsNothing()
{
    for (const int flags : {int(Plain), int(Regex)}) {
        const TextReplace replace(QString(), u"x"_s, optionsOf(flags));
        QVERIFY(!replace.isValid());
        // An empty error next to isValid() being false tells "nothing to find" apart from an
        // expression that does not compile, which has a reason.
        QCOMPARE(replace.error(), QString());
        QVERIFY(!replace.find(u"abc"_s));
        const TextReplace::Replaced replaced = replace.replaceAll(u"abc"_s);
        QCOMPARE(replaced.text, u"abc"_s);
        QCOMPARE(replaced.matches, 0);
    }
}

// The table has no column for the expected text. Whether a neighbour belongs to a word is left to
// the expression engine, and the plain search must come to the same answer.
void TestTextReplace::plainWholeWordsAgreeWithTheExpressionsBoundary_data()
{
    QTest::addColumn<QString>("neighbour");
    QTest::newRow("Latin letter") << u"b"_s;
    QTest::newRow("Cyrillic letter") << u"я"_s;
    QTest::newRow("Greek letter") << u"ω"_s;
    QTest::newRow("CJK ideograph") << u"中"_s;
    QTest::newRow("digit") << u"5"_s;
    QTest::newRow("Arabic-Indic digit") << u"\x0663"_s;
    QTest::newRow("Roman numeral, a letter number") << u"\x2163"_s;
    QTest::newRow("underscore") << u"_"_s;
    QTest::newRow("combining accent") << u"\x0301"_s;
    QTest::newRow("connector punctuation") << u"\x203F"_s;
    QTest::newRow("hyphen") << u"-"_s;
    QTest::newRow("no-break space") << u"\x00A0"_s;
    QTest::newRow("line break") << u"\n"_s;
    QTest::newRow("letter outside the BMP") << nonBmp(U'\U0001D400');
    QTest::newRow("emoji outside the BMP") << Grin;
}

void TestTextReplace::plainWholeWordsAgreeWithTheExpressionsBoundary()
{
    QFETCH(QString, neighbour);
    // One find is a word character and the other is not, since a boundary beside "-" depends on
    // its neighbour in the opposite way.
    for (const QString &find : {u"x"_s, u"-"_s}) {
        // The neighbour stands before the find, after it and on both sides of it, which with "b"
        // and "x" gives "bx xb bxb". The other side borders on a space or on an end of the text.
        const QString text = neighbour + find + u' ' + find + neighbour + u' ' + neighbour + find + neighbour;
        const TextReplace plain(find, u"X"_s, optionsOf(WholeWords));
        const TextReplace expression(QRegularExpression::escape(find), u"X"_s, optionsOf(WholeWords | Regex));
        QCOMPARE(plain.replaceAll(text).text, expression.replaceAll(text).text);
    }
}

void TestTextReplace::rowAgainstItsSlot_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("fitting");   // the new text; null when the row is not among those that fit
    QTest::addColumn<qsizetype>("tooLong"); // units of the new text when it would not fit, else -1
    QTest::newRow("room to spare") << u"6"_s << u"ab"_s << u"xyz"_s << u"axyz"_s << qsizetype(-1);
    QTest::newRow("fits exactly") << u"4"_s << u"ab"_s << u"xyz"_s << u"axyz"_s << qsizetype(-1);
    QTest::newRow("one unit too long") << u"3"_s << u"ab"_s << u"xyz"_s << QString() << qsizetype(4);
    QTest::newRow("character outside the BMP fills the slot's end")
        << u"3"_s << u"ab"_s << Grin << u"a"_s + Grin << qsizetype(-1);
    QTest::newRow("character outside the BMP one unit over the slot's end")
        << u"2"_s << u"ab"_s << Grin << QString() << qsizetype(3);
    QTest::newRow("slot of 0 holds nothing") << u"0"_s << u"b"_s << u"c"_s << QString() << qsizetype(1);
    // The wrapped empty literal is empty but not null. A null QString would mean that the row is
    // not among those that fit.
    QTest::newRow("slot of 0 takes a text made empty")
        << u"0"_s << u"b"_s << QString() << QString(u""_s) << qsizetype(-1);
    QTest::newRow("negative slot holds nothing") << u"-2"_s << u"b"_s << u"c"_s << QString() << qsizetype(1);
    QTest::newRow("row without a match untouched") << u"9"_s << u"cd"_s << u"xyz"_s << QString() << qsizetype(-1);
    // Case is ignored, so "B" is found and replaced by "B". The text stays the same, and the row
    // is neither listed nor counted.
    QTest::newRow("match replaced by itself changes nothing")
        << u"9"_s << u"aB"_s << u"B"_s << QString() << qsizetype(-1);
    QTest::newRow("slot that is no integer, left alone") << u"4a"_s << u"ab"_s << u"x"_s << QString() << qsizetype(-1);
    QTest::newRow("text over its slot already, still over")
        << u"2"_s << u"aaab"_s << u""_s << QString() << qsizetype(3);
}

void TestTextReplace::rowAgainstItsSlot()
{
    QFETCH(QString, slot);
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(QString, fitting);
    QFETCH(qsizetype, tooLong);
    const MemoryStringTable table = checkfixtures::tableOf({{u"9"_s, u"b"_s}, {slot, text}});
    // Plain "b" replaced, case ignored: the first row holds the same match.
    const TextReplace replace(u"b"_s, replacement, optionsOf(Plain));
    const RowsReplaced replaced = ReplaceInRows(table, {2}, replace);
    if (fitting.isNull()) {
        QVERIFY(replaced.fitting.empty());
        // Matches in a row that would be too long are not counted; the number covers the rows that
        // fit.
        QCOMPARE(replaced.matches, 0);
    } else {
        QCOMPARE(replaced.fitting.size(), size_t(1));
        QCOMPARE(replaced.fitting[0].row, 2);
        QCOMPARE(replaced.fitting[0].text, fitting);
        QVERIFY(replaced.matches > 0);
    }
    if (tooLong < 0) {
        QVERIFY(replaced.tooLong.empty());
    } else {
        QCOMPARE(replaced.tooLong.size(), size_t(1));
        QCOMPARE(replaced.tooLong[0].row, 2);
        QCOMPARE(replaced.tooLong[0].units, tooLong);
        QCOMPARE(replaced.tooLong[0].slotLength, slot.toInt());
    }
    QCOMPARE(table.cell(StringTable::TextColumn, 2), text);
}

void TestTextReplace::rowsShownAreTheOnlyOnesLookedAt()
{
    // In slots of 4, "aa" becomes "cccc" and just fits, while "aaa" would need 6 units and "aaaaa"
    // 10. Rows 2 and 5 match too but are not passed in the first call, so they must be missing
    // from its result.
    const MemoryStringTable table = checkfixtures::textsIn(4, {u"aa"_s, u"a"_s, u"aaaaa"_s, u"ba"_s, u"a"_s, u"aaa"_s});
    const TextReplace replace(u"a"_s, u"cc"_s, optionsOf(Plain));
    const RowsReplaced shown = ReplaceInRows(table, {1, 3, 4, 6}, replace);
    QCOMPARE(shown.fitting.size(), size_t(2));
    QCOMPARE(shown.fitting[0].row, 1);
    QCOMPARE(shown.fitting[0].text, u"cccc"_s);
    QCOMPARE(shown.fitting[1].row, 4);
    QCOMPARE(shown.fitting[1].text, u"bcc"_s);
    // Two matches in row 1 and one in row 4; the eight in rows 3 and 6 do not count.
    QCOMPARE(shown.matches, 3);
    QCOMPARE(shown.tooLong.size(), size_t(2));
    QCOMPARE(shown.tooLong[0].row, 3);
    QCOMPARE(shown.tooLong[0].units, 10);
    QCOMPARE(shown.tooLong[1].row, 6);

    const RowsReplaced all = ReplaceInRows(table, AllRowsOf(table), replace);
    QCOMPARE(all.fitting.size(), size_t(4));
    QCOMPARE(all.tooLong.size(), size_t(2));
    QCOMPARE(all.matches, 5);
}

void TestTextReplace::manyRowsOnTwoCoresKeepTheirOrder()
{
    // Enough rows for two halves: each keeps the order of the rows given, the second's
    // rows come after the first's, and an expression is matched on both.
    constexpr int Rows = 120'000;
    std::vector<QString> texts;
    for (int row = 1; row <= Rows; ++row)
        texts.push_back(row % 10 == 0 ? u"Стереть %1"_s.arg(row) : u"text %1"_s.arg(row));
    const MemoryStringTable table = checkfixtures::textsIn(14, texts);
    std::vector<qint32> rows = AllRowsOf(table);
    // Given backwards, the rows show whether the result follows the order of the list or that of
    // the row numbers.
    std::reverse(rows.begin(), rows.end());
    const TextReplace replace(u"(СТЕР)еть (\\d*)0\\b"_s, u"\\1\\1\\1 \\2"_s, optionsOf(Regex));
    const RowsReplaced replaced = ReplaceInRows(table, rows, replace);
    // "Стереть 90" becomes "СтерСтерСтер 9", which fills its slot; from "Стереть 100" on
    // the new texts are 15 units and more.
    QCOMPARE(replaced.fitting.size(), size_t(9));
    QCOMPARE(replaced.matches, 9);
    QCOMPARE(replaced.fitting.front().row, 90);
    QCOMPARE(replaced.fitting.front().text, u"СтерСтерСтер 9"_s);
    QCOMPARE(replaced.fitting.back().row, 10);
    // Every tenth row matches, 12,000 of them, and 9 fit, which leaves 11,991. The first is row
    // 120000, whose new text has 12 letters, a space and "12000", 18 units in all.
    QCOMPARE(replaced.tooLong.size(), size_t(Rows / 10 - 9));
    QCOMPARE(replaced.tooLong.front().row, Rows);
    QCOMPARE(replaced.tooLong.front().units, 18);
    QCOMPARE(replaced.tooLong.back().row, 100);
}

QTEST_GUILESS_MAIN(TestTextReplace)
#include "tst_textreplace.moc"
