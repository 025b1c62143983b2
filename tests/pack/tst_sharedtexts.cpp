#include "SharedTexts.h"

#include <QTest>

#include <optional>
#include <thread>

namespace {

constexpr size_t Part = SharedTexts::PartSize;
// Rows of three parts and a bit: the last part is short.
constexpr size_t Rows = 3 * Part + 10;

SharedTexts::Column numbered(size_t count)
{
    SharedTexts::Column texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back(QString::number(i));
    return texts;
}

bool holdsNumbers(const SharedTexts &texts, const std::vector<size_t> &except = {})
{
    for (size_t i = 0; i < texts.size(); ++i) {
        if (std::find(except.begin(), except.end(), i) == except.end() && texts[i] != QString::number(i))
            return false;
    }
    return true;
}

} // namespace

class TestSharedTexts : public QObject
{
    Q_OBJECT

private slots:
    void copyKeepsItsTexts_data();
    void copyKeepsItsTexts();
    void replaceWhileShared_data();
    void replaceWhileShared();
    void wholeColumnReplacedWhileShared();
    void copyReadOnAnotherThreadWhileTheOriginalChanges();
    void withoutCopiesTextsChangeInPlace();
};

void TestSharedTexts::copyKeepsItsTexts_data()
{
    QTest::addColumn<std::vector<size_t>>("changed");
    QTest::addColumn<bool>("changeTheCopy"); // else the original
    for (const bool copy : {false, true}) {
        const char *side = copy ? "copy" : "original";
        QTest::addRow("%s: first text of a part", side) << std::vector<size_t>{Part} << copy;
        QTest::addRow("%s: last text of the first part", side) << std::vector<size_t>{Part - 1} << copy;
        QTest::addRow("%s: the short last part", side) << std::vector<size_t>{Rows - 1} << copy;
        QTest::addRow("%s: twice in one part", side) << std::vector<size_t>{7, 9} << copy;
        QTest::addRow("%s: in every part", side) << std::vector<size_t>{3, Part + 4, 2 * Part, Rows - 2} << copy;
    }
}

// A change on one side never reaches the other, in the part it copied or in any other.
void TestSharedTexts::copyKeepsItsTexts()
{
    QFETCH(std::vector<size_t>, changed);
    QFETCH(bool, changeTheCopy);
    SharedTexts original(numbered(Rows));
    SharedTexts copy = original;
    SharedTexts &changing = changeTheCopy ? copy : original;
    for (const size_t i : changed)
        changing.set(i, QStringLiteral("changed"));
    const SharedTexts &kept = changeTheCopy ? original : copy;
    QVERIFY(holdsNumbers(kept));
    QVERIFY(holdsNumbers(changing, changed));
    for (const size_t i : changed)
        QCOMPARE(changing[i], QStringLiteral("changed"));
    // A part copied for one change takes the next in place, and a second copy made
    // after the changes has them.
    const SharedTexts later = changing;
    changing.set(changed.front(), QStringLiteral("again"));
    QCOMPARE(later[changed.front()], QStringLiteral("changed"));
    QCOMPARE(changing[changed.front()], QStringLiteral("again"));
}

void TestSharedTexts::replaceWhileShared_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("shared: the copy got the new texts") << true;
    QTest::newRow("alone: the texts were not moved in") << false;
}

void TestSharedTexts::replaceWhileShared()
{
    QFETCH(bool, shared);
    SharedTexts texts(numbered(Rows));
    std::optional<SharedTexts> copy;
    if (shared)
        copy = texts;
    texts.replace(Part - 6, SharedTexts::Column(20, QStringLiteral("new")));
    for (size_t i = Part - 6; i < Part + 14; ++i)
        QCOMPARE(texts[i], QStringLiteral("new"));
    QCOMPARE(texts[Part - 7], QString::number(Part - 7));
    QCOMPARE(texts[Part + 14], QString::number(Part + 14));
    if (copy)
        QVERIFY(holdsNumbers(*copy));
}

// Opening a language replaces every text while the texts as opened before share them:
// the new column is taken as it is, the copy keeps the old one.
void TestSharedTexts::wholeColumnReplacedWhileShared()
{
    SharedTexts texts(numbered(Rows));
    const SharedTexts copy = texts;
    SharedTexts::Column fresh(Rows, QStringLiteral("new"));
    const QString *freshPlace = &fresh[Part + 1];
    texts.replace(0, std::move(fresh));
    QCOMPARE(&texts[Part + 1], freshPlace);
    QCOMPARE(texts[Rows - 1], QStringLiteral("new"));
    QVERIFY(holdsNumbers(copy));
}

// The snapshot of a SAVE is read on its thread while the user types into the table.
// Under the sanitizers this also shows that no text is freed under the reader.
void TestSharedTexts::copyReadOnAnotherThreadWhileTheOriginalChanges()
{
    SharedTexts original(numbered(Rows));
    std::optional<SharedTexts> copy = original;
    bool copyHeld = true;
    std::thread reader([&copy, &copyHeld] {
        for (int round = 0; round < 3; ++round)
            copyHeld = copyHeld && holdsNumbers(*copy);
        copy.reset();
    });
    for (size_t i = 0; i < Rows; i += 997)
        original.set(i, QStringLiteral("typed"));
    reader.join();
    QVERIFY(copyHeld);
    for (size_t i = 0; i < Rows; i += 997)
        QCOMPARE(original[i], QStringLiteral("typed"));
}

// Once no copy shares a part, a change copies nothing: the text keeps its place.
void TestSharedTexts::withoutCopiesTextsChangeInPlace()
{
    SharedTexts texts(numbered(Rows));
    const QString *place = &texts[Part + 100];
    texts.set(Part + 100, QStringLiteral("x"));
    QCOMPARE(&texts[Part + 100], place);
    {
        const SharedTexts copy = texts;
        texts.set(Part + 100, QStringLiteral("y"));
        QVERIFY(&texts[Part + 100] != place);
        QCOMPARE(copy[Part + 100], QStringLiteral("x"));
    }
    place = &texts[Part + 100];
    texts.set(Part + 100, QStringLiteral("z"));
    QCOMPARE(&texts[Part + 100], place);
}

QTEST_APPLESS_MAIN(TestSharedTexts)
#include "tst_sharedtexts.moc"
