#include "CheckFixtures.h"
#include "LanguageFile.h"
#include "MemoryFill.h"
#include "TranslationMemory.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;
using checkfixtures::nonBmp;
using checkfixtures::tableOf;
using checkfixtures::textsIn;

namespace {

// One pair of a memory as a test writes it: source, translation, item, and the sources
// before and after it.
using Pair = QStringList;
using Pairs = QList<Pair>;

TranslationMemory memoryOf(const Pairs &pairs)
{
    TranslationMemory memory;
    for (const Pair &pair : pairs)
        memory.add(pair.value(0), pair.value(1), {u"old.gz"_s, pair.value(2).toInt()}, pair.value(3), pair.value(4));
    memory.finish();
    return memory;
}

MemoryQuery queryOf(QStringView source, qint32 item = 0)
{
    MemoryQuery query;
    query.source = source;
    query.item = item;
    return query;
}

const QString Grin = nonBmp(U'\U0001F600');

// The plain Levenshtein distance over code points, the whole table worked out.
int Distance(const QString &a, const QString &b)
{
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    std::vector<int> row(size_t(y.size()) + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + (x[i - 1] != y[j - 1] ? 1 : 0)});
            diagonal = above;
        }
    }
    return row[size_t(y.size())];
}

int QualityOf(const QString &a, const QString &b)
{
    const qsizetype longer = std::max(a.toUcs4().size(), b.toUcs4().size());
    return int(100 * (longer - Distance(a, b)) / longer);
}

} // namespace

class TestTranslationMemory : public QObject
{
    Q_OBJECT

private slots:
    void exactChoice_data();
    void exactChoice();
    void pairsLeftOut_data();
    void pairsLeftOut();
    void ownRowsCountBesideTheMemory();
    void memoriesAddedTogether();
    void exactIndexOfSourcesWhoseHashesCrowdTogether();
    void fuzzyThresholds_data();
    void fuzzyThresholds();
    void fuzzyBestFirstUpToCount();
    void fuzzyOfASourceWithSeveralTranslationsGivesTheMostFrequent();
    void fuzzyIndexFindsWhatAPlainDistanceFinds_data();
    void fuzzyIndexFindsWhatAPlainDistanceFinds();
    void suggestionFits_data();
    void suggestionFits();
    void suggestionsListEveryExactTranslationBeforeTheFuzzy();
    void queryOfRowAtTheEdges();
    void fillCountsAndNotices();
    void fillEveryExactMatchReplacesTranslatedRows();
    void fillOfManyRowsKeepsTheirOrder();
    void fillTextsHoldNoBlockOfTheMemory();
};

void TestTranslationMemory::exactChoice_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QStringList>("query"); // source, item, previous source, next source
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("originItem");
    QTest::addColumn<int>("translations");
    QTest::addColumn<int>("choice");

    const Pair a1{u"Save"_s, u"Сохранить"_s, u"10"_s, u"File"_s, u"Exit"_s};
    const Pair b2{u"Save"_s, u"Записать"_s, u"20"_s, u"Notes"_s, u"Back"_s};
    const Pair b3{u"Save"_s, u"Записать"_s, u"30"_s, u"Photo"_s, u"Delete"_s};

    QTest::newRow("one translation from many pairs is the only one")
        << Pairs{a1, {u"Save"_s, u"Сохранить"_s, u"11"_s}} << QStringList{u"Save"_s, u"40"_s} << u"Сохранить"_s << 10
        << 1 << int(ExactChoice::OnlyOne);
    QTest::newRow("same item beats neighbours and frequency")
        << Pairs{b2, b3, a1} << QStringList{u"Save"_s, u"10"_s, u"Notes"_s, u"Back"_s} << u"Сохранить"_s << 10 << 2
        << int(ExactChoice::SameItem);
    QTest::newRow("both neighbours beat one")
        << Pairs{{u"Save"_s, u"Сохранить"_s, u"10"_s, u"File"_s, u"Other"_s}, b2, b3}
        << QStringList{u"Save"_s, u"99"_s, u"Photo"_s, u"Delete"_s} << u"Записать"_s << 30 << 2
        << int(ExactChoice::Neighbours);
    QTest::newRow("one neighbour beats the most frequent")
        << Pairs{b2, b3, a1} << QStringList{u"Save"_s, u"99"_s, u"Elsewhere"_s, u"Exit"_s} << u"Сохранить"_s << 10 << 2
        << int(ExactChoice::Neighbours);
    QTest::newRow("empty neighbours do not match each other")
        << Pairs{{u"Save"_s, u"Сохранить"_s, u"10"_s}, b2, b3} << QStringList{u"Save"_s, u"99"_s} << u"Записать"_s << 20
        << 2 << int(ExactChoice::MostFrequent);
    QTest::newRow("most frequent without item or neighbours")
        << Pairs{a1, b2, b3} << QStringList{u"Save"_s, u"99"_s, u"x"_s, u"y"_s} << u"Записать"_s << 20 << 2
        << int(ExactChoice::MostFrequent);
    QTest::newRow("tie of frequency takes the first") << Pairs{b2, a1} << QStringList{u"Save"_s, u"99"_s}
                                                      << u"Записать"_s << 20 << 2 << int(ExactChoice::MostFrequent);
    QTest::newRow("item 0 of a TMX pair is no same item")
        << Pairs{{u"Save"_s, u"Сохранить"_s, u"0"_s}, b2, b3} << QStringList{u"Save"_s, u"0"_s} << u"Записать"_s << 20
        << 2 << int(ExactChoice::MostFrequent);
    QTest::newRow("three translations are counted")
        << Pairs{a1, b2, {u"Save"_s, u"Сохр."_s, u"5"_s}} << QStringList{u"Save"_s, u"5"_s} << u"Сохр."_s << 5 << 3
        << int(ExactChoice::SameItem);
    // A short source of many pairs: the translations are counted by a table of them.
    Pairs many;
    for (int item = 1; item <= 40; ++item)
        many.append({u"OK"_s, item % 3 == 0 ? u"Да"_s : u"ОК %1"_s.arg(item % 5), QString::number(item)});
    QTest::newRow("most frequent among many pairs")
        << many << QStringList{u"OK"_s, u"99"_s} << u"Да"_s << 3 << 6 << int(ExactChoice::MostFrequent);
    Pairs tied;
    for (int item = 1; item <= 20; ++item)
        tied.append({u"OK"_s, u"ОК %1"_s.arg(item % 4), QString::number(item)});
    QTest::newRow("tie among many pairs takes the first")
        << tied << QStringList{u"OK"_s, u"99"_s} << u"ОК 1"_s << 1 << 4 << int(ExactChoice::MostFrequent);
    QTest::newRow("another letter case is no exact match")
        << Pairs{a1} << QStringList{u"save"_s, u"10"_s} << QString() << 0 << 0 << 0;
    QTest::newRow("a longer source is no exact match")
        << Pairs{a1} << QStringList{u"Save "_s, u"10"_s} << QString() << 0 << 0 << 0;
    QTest::newRow("an empty source has no match")
        << Pairs{a1} << QStringList{QString(), u"10"_s} << QString() << 0 << 0 << 0;
}

void TestTranslationMemory::exactChoice()
{
    QFETCH(Pairs, pairs);
    QFETCH(QStringList, query);
    QFETCH(QString, translation);
    QFETCH(int, originItem);
    QFETCH(int, translations);
    QFETCH(int, choice);

    const TranslationMemory memory = memoryOf(pairs);
    const QString previous = query.value(2);
    const QString next = query.value(3);
    const std::optional<ExactMatch> match = memory.exact({query.value(0), query.value(1).toInt(), previous, next});
    if (translation.isNull()) {
        QVERIFY(!match);
        return;
    }
    QVERIFY(match);
    QCOMPARE(match->translation, translation);
    QCOMPARE(match->origin.item, originItem);
    QCOMPARE(match->origin.file, u"old.gz"_s);
    QCOMPARE(match->translations, translations);
    QCOMPARE(int(match->choice), choice);
}

void TestTranslationMemory::pairsLeftOut_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("kept");

    QTest::newRow("empty translation") << u"Save"_s << QString() << false;
    QTest::newRow("translation equal to its source") << u"OK"_s << u"OK"_s << false;
    QTest::newRow("empty source") << QString() << u"Сохранить"_s << false;
    QTest::newRow("translation differing in case only is kept") << u"ok"_s << u"OK"_s << true;
    QTest::newRow("translation of spaces is kept") << u"Save"_s << u" "_s << true;
}

void TestTranslationMemory::pairsLeftOut()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(bool, kept);

    const TranslationMemory memory = memoryOf({{source, translation, u"1"_s}});
    QCOMPARE(memory.size(), kept ? 1 : 0);
    QCOMPARE(memory.exact(queryOf(source, 2)).has_value(), kept);
}

void TestTranslationMemory::ownRowsCountBesideTheMemory()
{
    MemoryStringTable reference = textsIn(20, {u"Save"_s, u"Open"_s, u"Save"_s, u"Close"_s, u"Save"_s});
    MemoryStringTable language = textsIn(20, {u"Сохранить"_s, u"Открыть"_s, QString(), u"Закрыть"_s, u"Save"_s});
    const OwnRows own(reference, language, 5, u"ru.gz"_s);
    const TranslationMemory empty = memoryOf({});

    const std::optional<ExactMatch> fromRowOne = empty.exact(QueryOfRow(reference, 5, 3), &own);
    QVERIFY(fromRowOne);
    QCOMPARE(fromRowOne->translation, u"Сохранить"_s);
    QCOMPARE(fromRowOne->origin.file, u"ru.gz"_s);
    QCOMPARE(fromRowOne->origin.item, 1);
    QCOMPARE(fromRowOne->translations, 1);

    // Row 1's only other rows are empty or its reference: its own text never counts.
    QVERIFY(!empty.exact(QueryOfRow(reference, 5, 1), &own));

    // What was typed a moment ago counts.
    language.setCell(StringTable::TextColumn, 5, u"Записать"_s);
    const std::optional<ExactMatch> typed = empty.exact(QueryOfRow(reference, 5, 1), &own);
    QVERIFY(typed);
    QCOMPARE(typed->translation, u"Записать"_s);
    QCOMPARE(typed->origin.item, 5);

    // Beside the memory's pairs, after them: the memory's pair of the same item is taken,
    // and the language's different translations are counted.
    const TranslationMemory memory = memoryOf({{u"Save"_s, u"Сохр."_s, u"3"_s}});
    const std::optional<ExactMatch> both = memory.exact(QueryOfRow(reference, 5, 3), &own);
    QVERIFY(both);
    QCOMPARE(both->translation, u"Сохр."_s);
    QCOMPARE(both->origin.file, u"old.gz"_s);
    QCOMPARE(both->translations, 3);
    QCOMPARE(both->choice, ExactChoice::SameItem);
}

void TestTranslationMemory::memoriesAddedTogether()
{
    TranslationMemory first;
    first.add(u"Save"_s, u"Сохранить"_s, {u"a.tmx"_s, 0});
    TranslationMemory second;
    second.add(u"Open"_s, u"Открыть"_s, {u"b.tmx"_s, 0});
    second.add(u"Save"_s, u"Записать"_s, {u"b.tmx"_s, 0});
    first.addMemory(std::move(second));
    first.finish();

    QCOMPARE(first.size(), 3);
    QCOMPARE(first.entry(1).origin.file, u"b.tmx"_s);
    QCOMPARE(first.exact(queryOf(u"Open"))->translation, u"Открыть"_s);
    const std::optional<ExactMatch> save = first.exact(queryOf(u"Save"));
    QCOMPARE(save->translation, u"Сохранить"_s); // the first on a tie
    QCOMPARE(save->translations, 2);
}

// The exact index is filled by every core, each a part of its slots chosen by the hashes:
// more sources whose hashes fall into the first eighth of the slots than it has slots, as a
// file could be made to hold, would fill that part of eight and leave its searches going
// round for ever.
void TestTranslationMemory::exactIndexOfSourcesWhoseHashesCrowdTogether()
{
    constexpr size_t Slots = 1 << 19; // of the index of the sources below
    constexpr size_t Crowded = Slots / 8 + 1000;
    constexpr size_t Others = 95'000;
    TranslationMemory memory;
    std::vector<QString> sources;
    size_t crowded = 0;
    for (int k = 0; crowded < Crowded || sources.size() - crowded < Others; ++k) {
        QString source = u"Text %1"_s.arg(k);
        const bool inFirstEighth = (SourceIndex::hashOf(source) & (Slots - 1)) < Slots / 8;
        if (inFirstEighth ? crowded == Crowded : sources.size() - crowded == Others)
            continue;
        crowded += inFirstEighth ? 1 : 0;
        memory.add(source, u"Текст %1"_s.arg(k), {u"old.tmx"_s, 0});
        sources.push_back(std::move(source));
    }
    memory.finish();
    for (size_t at = 0; at < sources.size(); at += 997)
        QVERIFY(memory.exact(queryOf(sources[at])));
    QVERIFY(!memory.exact(queryOf(u"Text -1")));
}

void TestTranslationMemory::fuzzyThresholds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("minimumQuality");
    QTest::addColumn<int>("quality"); // 0 for no match

    const QString fifty = u"The quick brown fox jumps over the lazy dog again!"_s;
    QVERIFY(fifty.size() == 50);
    QString thirteenChanged = fifty;
    for (int at = 0; at < 13; ++at)
        thirteenChanged[at * 3] = u'#';
    QString twelveChanged = fifty;
    for (int at = 0; at < 12; ++at)
        twelveChanged[at * 3] = u'#';

    QTest::newRow("75 % is enough at 75") << u"Menu"_s << u"Menü"_s << 75 << 75;
    QTest::newRow("74 % is not enough at 75") << fifty << thirteenChanged << 75 << 0;
    QTest::newRow("74 % found at 74") << fifty << thirteenChanged << 74 << 74;
    QTest::newRow("76 % found at 75") << fifty << twelveChanged << 75 << 76;
    QTest::newRow("rounded down, not to the nearest") << u"Messages"_s << u"Mesages!"_s << 75 << 75;
    QTest::newRow("an inserted character") << u"Settings"_s << u"Settingss"_s << 75 << 88;
    QTest::newRow("a removed character") << u"Settings"_s << u"Setings"_s << 75 << 87;
    QTest::newRow("an identical source is no fuzzy match") << u"Settings"_s << u"Settings"_s << 75 << 0;
    QTest::newRow("a query without letters") << u"12:30 PM"_s << u"12:31"_s << 50 << 0;
    QTest::newRow("digits only are never matched") << u"123456"_s << u"123457"_s << 75 << 0;
    QTest::newRow("symbols only are never matched") << u"<<->>"_s << u"<<-->>"_s << 75 << 0;
    QTest::newRow("a query of one character") << u"Ab"_s << u"A"_s << 50 << 0;
    QTest::newRow("a source of one character") << u"A"_s << u"Ab"_s << 50 << 0;
    QTest::newRow("a query of two characters") << u"Ab"_s << u"Ac"_s << 50 << 50;
    QTest::newRow("a character outside the BMP is one character") << u"abc"_s + Grin << u"abcd"_s << 75 << 75;
    QTest::newRow("a letter outside the BMP is a letter")
        << nonBmp(U'\U00010400') + nonBmp(U'\U00010401') + u"12"_s << nonBmp(U'\U00010400') + u"x12"_s << 75 << 75;
    QTest::newRow("letter case counts as a difference") << u"Open file"_s << u"open File"_s << 75 << 77;

    // A lookup counts the trigrams a text shares with the query in one byte a text, or two,
    // or four, as the query's length needs.
    const auto lettersAndChanged = [](int length, int changed) {
        std::mt19937 random(3);
        QString text;
        for (int at = 0; at < length; ++at)
            text += QChar(u'a' + char16_t(random() % 26));
        QString copy = text;
        for (int at = 0; at < changed; ++at)
            copy[at * (length / changed)] = u'#';
        return std::pair{text, copy};
    };
    const auto [threeHundred, threeHundredChanged] = lettersAndChanged(300, 20);
    QTest::newRow("a query too long to count in one byte") << threeHundred << threeHundredChanged << 90 << 93;
    const auto [seventyThousand, seventyThousandChanged] = lettersAndChanged(70'000, 100);
    QTest::newRow("a query too long to count in two bytes") << seventyThousand << seventyThousandChanged << 99 << 99;
}

void TestTranslationMemory::fuzzyThresholds()
{
    QFETCH(QString, source);
    QFETCH(QString, query);
    QFETCH(int, minimumQuality);
    QFETCH(int, quality);

    const TranslationMemory memory = memoryOf({{source, u"перевод"_s, u"1"_s}});
    const std::vector<FuzzyMatch> matches = memory.fuzzy(query, minimumQuality);
    QCOMPARE(memory.hasFuzzy(query, minimumQuality), quality > 0);
    if (quality == 0) {
        QVERIFY(matches.empty());
        return;
    }
    QCOMPARE(matches.size(), size_t(1));
    QCOMPARE(matches.front().entry, 0);
    QCOMPARE(matches.front().quality, quality);
}

void TestTranslationMemory::fuzzyBestFirstUpToCount()
{
    const TranslationMemory memory = memoryOf({
        {u"Delete all messages"_s, u"a"_s, u"1"_s},
        {u"Delete all message"_s, u"b"_s, u"2"_s},
        {u"Delete my messages"_s, u"c"_s, u"3"_s},
        {u"Delete all messages?"_s, u"d"_s, u"4"_s},
        {u"Something else entirely"_s, u"e"_s, u"5"_s},
    });
    const std::vector<FuzzyMatch> matches = memory.fuzzy(u"Delete all messages!"_s);
    QCOMPARE(matches.size(), size_t(4));
    QCOMPARE(matches[0].entry, 0); // one inserted
    QCOMPARE(matches[0].quality, 95);
    QCOMPARE(matches[1].entry, 3); // one replaced: the same quality, the later pair after it
    QCOMPARE(matches[1].quality, 95);
    QCOMPARE(matches[2].entry, 1);
    QCOMPARE(matches[2].quality, 90);
    QCOMPARE(matches[3].entry, 2);
    QCOMPARE(matches[3].quality, 80);

    const std::vector<FuzzyMatch> two = memory.fuzzy(u"Delete all messages!"_s, DefaultFuzzyQuality, 2);
    QCOMPARE(two.size(), size_t(2));
    QCOMPARE(two[1].entry, 3);
}

void TestTranslationMemory::fuzzyOfASourceWithSeveralTranslationsGivesTheMostFrequent()
{
    const TranslationMemory memory = memoryOf({
        {u"Messages"_s, u"Сообщения"_s, u"1"_s},
        {u"Messages"_s, u"SMS"_s, u"2"_s},
        {u"Messages"_s, u"SMS"_s, u"3"_s},
    });
    const std::vector<FuzzyMatch> matches = memory.fuzzy(u"Message"_s);
    QCOMPARE(matches.size(), size_t(1));
    QCOMPARE(memory.entry(matches.front().entry).translation, u"SMS"_s);
    QCOMPARE(matches.front().quality, 87);
}

void TestTranslationMemory::fuzzyIndexFindsWhatAPlainDistanceFinds_data()
{
    QTest::addColumn<int>("othersEach");
    QTest::newRow("few texts") << 0;
    // So many that several cores build the index, each a part of the texts, and its buckets
    // are sorted in many ranges: the parts and ranges must meet without a posting lost.
    QTest::newRow("among texts of every core and bucket range") << 200;
}

void TestTranslationMemory::fuzzyIndexFindsWhatAPlainDistanceFinds()
{
    QFETCH(int, othersEach);
    // Few letters, so that texts share many trigrams and the index has to tell them apart by
    // their lengths and counts; lengths up to 45, so that a class of lengths holds several;
    // few texts, so that every one the quality allows gets its distance. Before each, other
    // texts of letters of their own, which no query comes near.
    std::mt19937 random(7);
    auto letter = [&] { return QChar(u"abcdé"[random() % 5]); };
    QStringList sources;
    for (int k = 0; k < 300; ++k) {
        QString text;
        const int length = 2 + int(random() % 44);
        for (int at = 0; at < length; ++at)
            text += random() % 23 == 0 ? Grin : QString(letter());
        sources.append(text);
    }
    Pairs pairs;
    for (const QString &source : std::as_const(sources)) {
        for (int other = 0; other < othersEach; ++other) {
            QString text;
            const int length = 2 + int(random() % 44);
            for (int at = 0; at < length; ++at)
                text += QChar(u"жзийклмн"[random() % 8]);
            pairs.append({text, u"x"_s, u"0"_s});
        }
        pairs.append({source, u"x"_s, u"0"_s});
    }
    const TranslationMemory memory = memoryOf(pairs);

    for (int k = 0; k < 200; ++k) {
        QString query = sources[int(random() % sources.size())];
        const int at = int(random() % query.size());
        const quint32 change = random() % 3;
        if (change == 0)
            query.insert(at, letter());
        else if (change == 1 && !query[at].isSurrogate())
            query[at] = letter();
        else if (change == 2 && !query[at].isSurrogate())
            query.remove(at, 1);
        const int minimumQuality = 60 + int(random() % 30);

        std::vector<std::pair<int, qsizetype>> expected; // quality, entry
        QSet<QString> seen;
        for (qsizetype entry = 0; entry < memory.size(); ++entry) {
            const QString &source = memory.entry(entry).source;
            // The other texts share no character with a query: a quality of 0.
            if (seen.contains(source) || (source.front() >= u'ж' && source.front() <= u'н'))
                continue;
            seen.insert(source);
            const int quality = QualityOf(source, query);
            if (quality >= minimumQuality && quality < 100)
                expected.push_back({quality, entry});
        }
        std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        expected.resize(std::min<size_t>(expected.size(), 5));

        std::vector<std::pair<int, qsizetype>> found;
        for (const FuzzyMatch &match : memory.fuzzy(query, minimumQuality))
            found.push_back({match.quality, match.entry});
        QCOMPARE(found, expected);
    }
}

void TestTranslationMemory::suggestionFits_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("fits");

    QTest::newRow("within its slot") << u"Да"_s << 4 << 2 << true;
    QTest::newRow("filling its slot") << u"Откр"_s << 4 << 4 << true;
    QTest::newRow("one unit over") << u"Откры"_s << 4 << 5 << false;
    QTest::newRow("outside the BMP filling its slot exactly") << u"ab"_s + Grin << 4 << 4 << true;
    QTest::newRow("outside the BMP one unit over, three characters") << u"a"_s + Grin + Grin << 4 << 5 << false;
    QTest::newRow("a slot of 0 holds nothing") << u"a"_s << 0 << 1 << false;
    QTest::newRow("a negative slot holds nothing") << u"a"_s << -2 << 1 << false;
}

void TestTranslationMemory::suggestionFits()
{
    QFETCH(QString, translation);
    QFETCH(int, slot);
    QFETCH(int, units);
    QFETCH(bool, fits);

    const TranslationMemory memory = memoryOf({{u"Open"_s, translation, u"1"_s}, {u"Opens"_s, translation, u"2"_s}});
    const std::vector<MemorySuggestion> suggestions = SuggestFromMemory(memory, nullptr, queryOf(u"Open", 1), slot);
    QCOMPARE(suggestions.size(), size_t(2));
    for (const MemorySuggestion &suggestion : suggestions) {
        QCOMPARE(suggestion.units, units);
        QCOMPARE(suggestion.fits, fits);
    }
}

void TestTranslationMemory::suggestionsListEveryExactTranslationBeforeTheFuzzy()
{
    const MemoryStringTable reference = textsIn(20, {u"Send message"_s, u"Send message"_s});
    const MemoryStringTable language = textsIn(20, {QString(), u"Послать"_s});
    const OwnRows own(reference, language, 2, u"ru.gz"_s);
    const TranslationMemory memory = memoryOf({
        {u"Send message"_s, u"Отправить"_s, u"7"_s},
        {u"Send messages"_s, u"Отправить все"_s, u"8"_s},
        {u"Send message"_s, u"Отослать"_s, u"1"_s},
        {u"Send message"_s, u"Отправить"_s, u"9"_s},
    });

    const std::vector<MemorySuggestion> all = SuggestFromMemory(memory, &own, QueryOfRow(reference, 2, 1), 20);
    QCOMPARE(all.size(), size_t(4));
    QCOMPARE(all[0].translation, u"Отослать"_s); // item 1, the row's own item: what exact() takes
    QCOMPARE(all[0].quality, 100);
    QCOMPARE(all[0].origin.item, 1);
    QCOMPARE(all[1].translation, u"Отправить"_s);
    QCOMPARE(all[1].origin.item, 7);
    QCOMPARE(all[2].translation, u"Послать"_s);
    QCOMPARE(all[2].origin.file, u"ru.gz"_s);
    QCOMPARE(all[2].source, u"Send message"_s);
    QCOMPARE(all[3].translation, u"Отправить все"_s);
    QCOMPARE(all[3].source, u"Send messages"_s);
    QCOMPARE(all[3].quality, 92);
    QCOMPARE(all[3].origin.item, 8);

    const std::vector<MemorySuggestion> two = SuggestFromMemory(memory, &own, QueryOfRow(reference, 2, 1), 20, 2);
    QCOMPARE(two.size(), size_t(2));
    QCOMPARE(two[1].translation, u"Отправить"_s);
}

void TestTranslationMemory::queryOfRowAtTheEdges()
{
    const MemoryStringTable reference = textsIn(20, {u"One"_s, u"Two"_s, u"Three"_s});
    const MemoryQuery first = QueryOfRow(reference, 3, 1);
    QCOMPARE(first.source, u"One"_s);
    QCOMPARE(first.item, 1);
    QVERIFY(first.previousSource.isEmpty());
    QCOMPARE(first.nextSource, u"Two"_s);
    const MemoryQuery last = QueryOfRow(reference, 3, 3);
    QCOMPARE(last.previousSource, u"Two"_s);
    QVERIFY(last.nextSource.isEmpty());
    // The table may have rows past the items (a header's, a hand-made one): they are no neighbours.
    QVERIFY(QueryOfRow(reference, 2, 2).nextSource.isEmpty());
}

void TestTranslationMemory::fillCountsAndNotices()
{
    // The old firmware's pack, as a memory.
    const MemoryStringTable oldReference =
        textsIn(20, {u"Inbox"_s, u"Outbox"_s, u"Settings"_s, u"Delete"_s, u"Delete"_s, u"Wallpaper"_s});
    const MemoryStringTable oldLanguage =
        textsIn(20, {u"Входящие"_s, u"Исходящие"_s, u"Настройки телефона"_s, u"Удалить"_s, u"Стереть"_s, u"Обои"_s});
    TranslationMemory memory;
    memory.addLanguage(oldReference, oldLanguage, 6, u"ru.gz"_s);
    memory.finish();
    QCOMPARE(memory.size(), 6);

    // The new one: shifted by one, a slot shrunk, a source reworded, one new, one translated already.
    const MemoryStringTable reference = tableOf({
        {u"20"_s, u"Calls"_s},      // 1: new, no match
        {u"20"_s, u"Inbox"_s},      // 2: filled
        {u"20"_s, u"Outbox"_s},     // 3: its text the reference's, filled
        {u"10"_s, u"Settings"_s},   // 4: 18 units in a slot of 10
        {u"20"_s, u"Delete"_s},     // 5: two translations, filled
        {u"20"_s, u"Wallpapers"_s}, // 6: reworded, fuzzy only
        {u"20"_s, u"Inbox"_s},      // 7: translated already, out of scope
        {u"20"_s, u"12:00"_s},      // 8: no letters
    });
    const MemoryStringTable language = tableOf({
        {u"20"_s, QString()},
        {u"20"_s, u"Inbox"_s},
        {u"20"_s, u"Outbox"_s},
        {u"10"_s, QString()},
        {u"20"_s, QString()},
        {u"20"_s, QString()},
        {u"20"_s, u"Почта"_s},
        {u"20"_s, QString()},
    });

    const FillPlan plan = PlanFill(language, reference, 8, memory, nullptr, FillScope::Untranslated);
    QCOMPARE(plan.rows, (std::vector<int>{2, 3, 5}));
    QCOMPARE(plan.texts, (StringTable::Column{u"Входящие"_s, u"Исходящие"_s, u"Стереть"_s}));
    QCOMPARE(plan.filled, 3);
    QCOMPARE(plan.alreadyEqual, 0);
    QCOMPARE(plan.wouldNotFit, 1);
    QCOMPARE(plan.wouldNotFitRows, std::vector<int>{4});
    QCOMPARE(plan.fuzzyOnly, 1);
    QCOMPARE(plan.noMatch, 2);

    QCOMPARE(plan.notices.size(), size_t(2));
    QCOMPARE(plan.notices[0].kind, FillNotice::WouldNotFit);
    QCOMPARE(plan.notices[0].item, 4);
    QCOMPARE(plan.notices[0].units, 18);
    QCOMPARE(plan.notices[0].slot, 10);
    QCOMPARE(plan.notices[1].kind, FillNotice::SeveralTranslations);
    QCOMPARE(plan.notices[1].item, 5);
    QCOMPARE(plan.notices[1].translations, 2);
    QCOMPARE(plan.notices[1].taken.file, u"ru.gz"_s);
    QCOMPARE(plan.notices[1].taken.item, 5);

    // Told beforehand which rows have only fuzzy matches, as the window is, the fill plans the same.
    const FuzzyOnlyRows fuzzyOnly(memory, 8,
                                  [&](int row) { return QStringView(reference.cell(StringTable::TextColumn, row)); });
    for (int row = 1; row <= 8; ++row)
        QCOMPARE(fuzzyOnly.isFuzzyOnly(row), row == 6);
    const FillPlan told = PlanFill(language, reference, 8, memory, nullptr, FillScope::Untranslated, &fuzzyOnly);
    QCOMPARE(told.rows, plan.rows);
    QCOMPARE(told.wouldNotFit, plan.wouldNotFit);
    QCOMPARE(told.fuzzyOnly, 1);
    QCOMPARE(told.noMatch, 2);

    // The language's own rows fill what the memory has not.
    MemoryStringTable withCalls = language;
    MemoryStringTable referenceWithCalls = reference;
    referenceWithCalls.setCell(StringTable::TextColumn, 8, u"Calls"_s);
    withCalls.setCell(StringTable::TextColumn, 8, u"Вызовы"_s);
    const OwnRows own(referenceWithCalls, withCalls, 8, u"ru.gz"_s);
    const FillPlan withOwn = PlanFill(withCalls, referenceWithCalls, 8, memory, &own, FillScope::Untranslated);
    QCOMPARE(withOwn.rows, (std::vector<int>{1, 2, 3, 5}));
    QCOMPARE(withOwn.texts.front(), u"Вызовы"_s);
    QCOMPARE(withOwn.noMatch, 0);
}

void TestTranslationMemory::fillEveryExactMatchReplacesTranslatedRows()
{
    const MemoryStringTable reference = textsIn(20, {u"Inbox"_s, u"Outbox"_s, u"Drafts"_s});
    const MemoryStringTable language = textsIn(20, {u"Почта"_s, u"Исходящие"_s, u"Черновик"_s});
    const TranslationMemory memory = memoryOf({{u"Inbox"_s, u"Входящие"_s, u"1"_s}, {u"Outbox"_s, u"Исходящие"_s}});

    const FillPlan untranslated = PlanFill(language, reference, 3, memory, nullptr, FillScope::Untranslated);
    QVERIFY(untranslated.rows.empty());
    QCOMPARE(untranslated.alreadyEqual + untranslated.noMatch + untranslated.fuzzyOnly, 0);

    const FillPlan every = PlanFill(language, reference, 3, memory, nullptr, FillScope::EveryExactMatch);
    QCOMPARE(every.rows, std::vector<int>{1});
    QCOMPARE(every.texts, StringTable::Column{u"Входящие"_s});
    QCOMPARE(every.alreadyEqual, 1);
    QCOMPARE(every.noMatch, 1);
}

void TestTranslationMemory::fillOfManyRowsKeepsTheirOrder()
{
    // Enough rows for every core to take a part; every seventh has no match, and no letter,
    // so that it costs no fuzzy lookup.
    constexpr int Rows = 90'000;
    std::vector<QString> sources;
    std::vector<QString> translations;
    for (int row = 1; row <= Rows; ++row) {
        sources.push_back(row % 7 == 0 ? QString::number(row) : u"Text %1"_s.arg(row));
        translations.push_back(row % 7 == 0 ? QString() : u"Текст %1"_s.arg(row));
    }
    const MemoryStringTable old = textsIn(30, sources);
    const MemoryStringTable oldLanguage = textsIn(30, translations);
    TranslationMemory memory;
    memory.addLanguage(old, oldLanguage, Rows, u"ru.gz"_s);
    memory.finish();

    const MemoryStringTable language = textsIn(30, std::vector<QString>(Rows));
    const FillPlan plan = PlanFill(language, old, Rows, memory, nullptr, FillScope::Untranslated);
    QCOMPARE(plan.filled, Rows - Rows / 7);
    QCOMPARE(plan.texts.size(), plan.rows.size());
    QVERIFY(std::is_sorted(plan.rows.begin(), plan.rows.end()));
    for (size_t at = 0; at < plan.rows.size(); ++at)
        QCOMPARE(plan.texts[at], translations[size_t(plan.rows[at] - 1)]);
    QCOMPARE(plan.noMatch, Rows / 7);
}

void TestTranslationMemory::fillTextsHoldNoBlockOfTheMemory()
{
    // A memory read from a language file holds texts in blocks of strings; a text the fill
    // hands on must not keep such a block alive and grow into it.
    const MemoryStringTable reference = textsIn(100, {u"One"_s, u"Two"_s, u"Three"_s});
    MemoryStringTable language = textsIn(100, {u"Один"_s, u"Два"_s, u"Три"_s});
    DecodeLanguageFile(language, 3, EncodeLanguageFile(language, 3));
    QVERIFY(language.cell(StringTable::TextColumn, 1).data_ptr().constAllocatedCapacity() > 100);
    TranslationMemory memory;
    memory.addLanguage(reference, language, 3, u"ru.gz"_s);
    memory.finish();

    const FillPlan plan = PlanFill(textsIn(100, {QString(), QString(), QString()}), reference, 3, memory, nullptr,
                                   FillScope::Untranslated);
    QCOMPARE(plan.texts.size(), size_t(3));
    for (const QString &text : plan.texts)
        QVERIFY2(text.data_ptr().constAllocatedCapacity() < 16, qPrintable(text));
}

QTEST_GUILESS_MAIN(TestTranslationMemory)
#include "tst_translationmemory.moc"
