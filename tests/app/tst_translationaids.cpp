// The translation aids through the real main window, offscreen: the room left in each
// slot of an opened language and its tooltip, the reference language chosen in the
// context menu and taken up again, each read as easily as the texts are, the findings
// on the item numbers and the steps between them, the filters of the rows, the edited
// rows and Revert, and Ctrl+G.

#include "AnnotationDrawing.h"
#include "Application.h"
#include "ControlLook.h"
#include "FontText.h"
#include "MainWindowFixture.h"
#include "PackFixtures.h"
#include "RecordingTone.h"
#include "SettingsValues.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <optional>

using namespace fixtures;
using namespace Qt::Literals::StringLiterals;

namespace {

// The editor's settings of a store that has the room left turned off.
EditorSettings withoutRoomLeft()
{
    // The other settings keep their defaults, so a start with these differs from a plain one in
    // this setting alone.
    EditorSettings settings;
    settings.showRoomLeft = false;
    return settings;
}

// The editor's settings of a store that remembers `reference` as the reference language.
EditorSettings remembering(const QString &reference)
{
    // An empty `reference` stands for no reference language, which one data row of
    // stepsFromProblemToProblem() relies on.
    EditorSettings settings;
    settings.referenceLanguage = reference;
    return settings;
}

// One string of the test pack. Both texts have to fit the slot, because languageFile() pads what
// is left of it and has no way to shorten a text; a slot of 0 or below therefore goes with empty
// texts.
struct PackRow
{
    // Counted in UTF-16 code units, not bytes: "Mensajes" takes 8 of its 10, so 2 are left.
    qint32 slot;
    QString reference; // en.gz
    QString text;      // es.gz
};

// Row by row what the check finds against the reference, and the room left.
const std::vector<PackRow> Rows = {
    {10, u"Messages"_s, u"Mensajes"_s},            // 1: nothing; 2 left, amber
    {12, u"Contacts"_s, u"Contacts"_s},            // 2: same as the reference (info)
    {9, u"Delete %d"_s, u"Borrar"_s},              // 3: placeholders (error); 3 left, amber
    {6, u"Yes"_s, QString()},                      // 4: empty (warning)
    {4, u"Back"_s, u"Atrá"_s},                     // 5: slot full (info); 0 left, red
    {20, u"Line\nbreak"_s, u"Línea salto"_s},      // 6: line breaks (warning)
    {0, QString(), QString()},                     // 7: no room at all
    {30, u"Call ended"_s, u"Llamada terminada"_s}, // 8: nothing; 13 left
    {-1, QString(), QString()},                    // 9: below zero; a line break goes over it
};
// Grid rows count from 1 and the vector from 0, so grid row r is Rows[r - 1]. The expected row
// numbers in the tests below are written out by hand and have to be worked out again when a row is
// added, moved or reworded.
const int RowCount = int(Rows.size());

const QString Language = u"es.gz"_s;
const QString Reference = u"en.gz"_s;
const QString Damaged = u"bad.gz"_s;
const QString Copy = u"fr.gz"_s; // the texts of es.gz once more

// Builds one language file from a column of Rows: the texts follow each other in row order, each
// filled up to its slot with zero bytes, and the whole is wrapped and compressed. "Borrar" in its
// slot of 9 gives 12 bytes of text and 6 bytes of padding.
QByteArray languageFile(bool reference)
{
    QByteArray slotBytes;
    for (const PackRow &row : Rows) {
        const QString text = reference ? row.reference : row.text;
        // The factor 2 turns code units into bytes. For the slot of -1 the count is -2, and
        // QByteArray makes an empty array of a negative size, so that row adds no bytes at all.
        slotBytes += le16(text) + QByteArray(2 * (row.slot - text.size()), '\0');
    }
    return zlibCompress(languagePlain(slotBytes));
}

// What inkHue() can tell apart. None stands both for a part without ink and for a hue outside the
// ranges tested there, such as green.
enum class Hue { None, Muted, Amber, Red, Blue };

// The hue of the strongest ink in `part` of `image`, against a white ground.
Hue inkHue(const QImage &image, const QRect &part)
{
    // Looks for the one darkest pixel rather than an average, because the smoothed edges of
    // letters blend into the ground and would wash the hue out. An empty `part` runs no loop and
    // ends as Hue::None.
    QColor strongest;
    int strongestInk = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance from white summed over the three channels: 0 for white, 765 for black.
            // On a dark ground the ground itself would count as the strongest ink, so this suits
            // white cells only.
            const int ink = 3 * 255 - pixel.red() - pixel.green() - pixel.blue();
            if (ink > strongestInk) {
                strongestInk = ink;
                strongest = pixel;
            }
        }
    }
    // Less than 60 of 765, about 20 a channel, counts as no ink, which lets a faint tint of the
    // ground pass as empty.
    if (strongestInk < 60)
        return Hue::None;
    // Greys have to be sorted out before the hue is looked at: QColor gives -1 as the hue of a
    // grey, which the test for red below would accept.
    if (strongest.hsvSaturation() < 40)
        return Hue::Muted;
    const int hue = strongest.hsvHue();
    // Red lies around 0 on the colour circle and so takes both ends of the scale. By these ranges
    // #D01010 (hue 0) is red, #B86E00 (about 35) amber and #1E64C8 (about 215) blue.
    if (hue < 15 || hue > 345)
        return Hue::Red;
    if (hue < 60)
        return Hue::Amber;
    return hue > 180 && hue < 260 ? Hue::Blue : Hue::None;
}

// WCAG's contrast ratio of two sRGB colours.
double wcagContrast(const QColor &a, const QColor &b)
{
    // Relative luminance: each channel is turned from its sRGB value into linear light, and the
    // three are then weighted by how bright they look to the eye.
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter. Black
    // on white gives 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The contrast at which the text drawn into `part` of `image` is read: that of its
// strongest ink against the colour of most of the part, its ground; 0 without ink.
double drawnContrast(const QImage &image, const QRect &part)
{
    // Counts exact colours, so the ground has to be one flat colour. Taking it from the picture
    // instead of assuming white lets the measure work on dark cells too, where inkHue() would not.
    QHash<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb ground = 0;
    int most = 0;
    // The most frequent colour is taken as the ground. `part` should therefore be cut so that the
    // ground covers more of it than any single colour of the letters or of a frame.
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        if (colour.value() > most) {
            most = colour.value();
            ground = colour.key();
        }
    }
    double strongest = 0;
    for (auto colour = counts.cbegin(); colour != counts.cend(); ++colour) {
        // The ground is left out because it would contribute a contrast of 1, and a part without
        // ink has to come out as 0.
        if (colour.key() != ground)
            strongest = std::max(strongest, wcagContrast(QColor(colour.key()), QColor(ground)));
    }
    return strongest;
}

// The colours of the grid that the settings give it.
struct GridColours
{
    // Both are set on the grid before a language is opened, see textsBesideAreReadable().
    ColorValue cells;
    ColorValue fixedCells;
    std::optional<QColor> font; // the default font's colour when none
};

// The length of the run of `colour` from the top right corner of `cell`, inside the
// frame of the fixed cells, along its top and down its right edge: the shorter one.
int cornerLegs(const QImage &image, const QRect &cell, const QColor &colour)
{
    // One pixel in from the cell's right edge and one down from its top, so that the frame is not
    // taken for the end of the mark.
    const QPoint inner = cell.topRight() + QPoint(-1, 1);
    int along = 0;
    // The bound by the cell's width ends the run even where the whole cell has the colour; the
    // loop below is bounded by the height in the same way.
    while (along < cell.width() && image.pixelColor(inner - QPoint(along, 0)) == colour)
        ++along;
    int down = 0;
    while (down < cell.height() && image.pixelColor(inner + QPoint(0, down)) == colour)
        ++down;
    // The shorter run counts, so a thin line along just one edge does not pass for a corner mark.
    return std::min(along, down);
}

} // namespace

// These let the two types be columns of test data for addColumn() and QFETCH. The macro
// specialises a Qt template and has to stand at global scope, outside the unnamed namespace that
// holds the types.
Q_DECLARE_METATYPE(Hue)
Q_DECLARE_METATYPE(GridColours)

class TestTranslationAids : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and, where there is data, around
    // each data row, so no row sees the window or the pack files of the one before.
    void init();
    void cleanup();

    void roomLeftInEachCell_data();
    void roomLeftInEachCell();
    void roomLeftFollowsEveryKey();
    void roomOverTheSlot();
    void roomLeftTurnedOffAndOnAgain();
    void roomLeftOnlyOnceALanguageIsOpen_data();
    void roomLeftOnlyOnceALanguageIsOpen();
    void textsBesideAreReadable_data();
    void textsBesideAreReadable();
    void referenceChosenInTheContextMenu();
    void contextMenuOfTheEditorHasTheAids();
    void referenceTakenUpAgain_data();
    void referenceTakenUpAgain();
    void referenceThatCannotBeReadIsTold();
    void findingsMarkTheItemNumbers_data();
    void findingsMarkTheItemNumbers();
    void findingsFollowTheTexts();
    void stepsFromProblemToProblem_data();
    void stepsFromProblemToProblem();
    void filters_data();
    void filters();
    void filterThatKeepsNoRowIsRefused();
    void textsPastTheirSlotAreFound_data();
    void textsPastTheirSlotAreFound();
    void filterByFindingsFollowsTheReference();
    void filtersEndWithTheTable_data();
    void filtersEndWithTheTable();
    void tabSkipsHiddenRows();
    void searchHitInAHiddenRowShowsAllRows();
    void editedRowsAndRevert();
    void goToItem();

private:
    // Dereferenced without a check, as are the helpers built on it: each test calls start() before
    // it uses them.
    TForm1 &form() { return *m_fixture->form1; }
    StringGrid &grid() { return *form().tntstrngrd1; }
    TranslationAids &aids() { return form().translationAids(); }
    // The window over a store that holds the editor's settings `editor`.
    void start(const EditorSettings &editor = {});
    void open(const QString &name = Language);
    void chooseDirectory();
    void makeCurrent(int row);
    // Looked up anew at each call, because the editor belongs to the current cell and changes with
    // it. Ask again after a step to another row instead of keeping the pointer; it is null when
    // the current cell has no editor.
    QWidget *editor() { return grid().indexWidget(grid().currentIndex()); }
    // In coordinates of the viewport, which is also how viewport() is indexed. A hidden row has no
    // rectangle to click on or to look at.
    QRect cellRect(int column, int row) { return grid().visualRect(grid().model()->index(row, column)); }
    // Cell rectangles are used directly as pixel positions in this picture, which holds at a
    // device pixel ratio of 1.
    QImage viewport() { return grid().viewport()->grab().toImage(); }
    // Right-clicks the item number of `row`, or the editor, and picks the entry that
    // `path` leads to from menu to submenu (entries named without their "&"); false
    // when an entry is missing or disabled.
    bool pickFromMenu(int row, const QStringList &path, bool onEditor = false);
    // Gives an empty string when no tooltip comes up, so a test can compare with QString() for
    // "none".
    QString toolTipAt(int column, int row);
    // The store that start() fills before the window is created. The tests read it again to see
    // what a choice in the menu has written back.
    const EditorSettings &stored() const { return m_fixture->settings.editor; }

    // Optional so that init() can build a fresh fixture and cleanup() can destroy it at a fixed
    // point, before the tone is taken away.
    std::optional<MainWindowFixture> m_fixture;
    RecordingTone m_tone;
    // Lives as long as the test object and is shared by all tests; init() renews just the "pack"
    // directory in it.
    QTemporaryDir m_packs;
    QString m_pack;
};

// Prepares everything but the window: the settings have to be in the store before it is created,
// so each test does that itself through start().
void TestTranslationAids::init()
{
    m_fixture.emplace();
    m_tone.calls.clear();
    setTone(&m_tone);
    m_pack = m_packs.filePath(u"pack"_s);
    // The directory is removed first because a test may have written into it:
    // editedRowsAndRevert() saves es.gz, and the next test needs the original texts.
    QDir(m_pack).removeRecursively();
    QDir().mkpath(m_pack);
    std::vector<qint32> lengths;
    for (const PackRow &row : Rows)
        lengths.push_back(row.slot);
    // The index gives the slot lengths, the language files only the texts laid out by them, so all
    // of them have to come from the same Rows.
    testfiles::writeFile(m_pack + u"/HeaderInfo.bin"_s, indexForSlots(lengths));
    testfiles::writeFile(m_pack + u'/' + Language, languageFile(false));
    testfiles::writeFile(m_pack + u'/' + Reference, languageFile(true));
    testfiles::writeFile(m_pack + u'/' + Damaged, "no zlib stream at all");
    // Equal to es.gz byte for byte; as the reference it makes all texts that are not empty the
    // same as their reference.
    testfiles::writeFile(m_pack + u'/' + Copy, languageFile(false));
}

void TestTranslationAids::cleanup()
{
    // Tooltips belong to the application, not to the window. One left visible would be read by
    // toolTipAt() in the next test as its own.
    QToolTip::hideText();
    // Several tests end with edited texts, so the state is marked as saved before the fixture
    // takes the window down.
    m_fixture->markSaved();
    m_fixture.reset();
    // Comes last, so the tone is still in place while the window goes.
    setTone(nullptr);
}

void TestTranslationAids::start(const EditorSettings &editor)
{
    // Has to come before createShown(): the tests on a remembered reference need the window to
    // find the setting from its start.
    m_fixture->settings.editor = editor;
    QVERIFY(m_fixture->createShown());
}

void TestTranslationAids::chooseDirectory()
{
    // The scripted answer to the folder prompt has to be in place before the click that asks for
    // it.
    m_fixture->prompts.folders = {m_pack};
    form().btn1Click();
    QCoreApplication::processEvents();
}

// Goes the whole way a user does: the directory first, which fills in the slots, then the name of
// the language and the button that opens it. Calling it a second time opens the pack afresh.
void TestTranslationAids::open(const QString &name)
{
    chooseDirectory();
    form().cbb1->setCurrentText(name);
    form().cbb1Change();
    form().btn2Click();
    QCoreApplication::processEvents();
}

// Gives `row` the cell editor, which editor() then returns. The events are processed so that the
// editor is in place before keys are sent to it or pictures are taken.
void TestTranslationAids::makeCurrent(int row)
{
    grid().setFocus();
    grid().setCurrentIndex(grid().model()->index(row, StringTable::TextColumn));
    QCoreApplication::processEvents();
}

// Works through a real context menu event. The timer is queued before the event is sent, so the
// menu is dealt with even while sendEvent() is still waiting for it to close.
bool TestTranslationAids::pickFromMenu(int row, const QStringList &path, bool onEditor)
{
    bool picked = false;
    QTimer::singleShot(0, this, [&picked, path] {
        // Null when no menu came up; the walk below is then skipped and nothing counts as picked.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QMenu *top = menu;
        // Each step looks up one name in the current menu. For {"Show", "Empty texts"}, the first
        // step goes into the submenu "Show" and the second triggers its entry.
        for (qsizetype step = 0; menu && step < path.size(); ++step) {
            QAction *entry = nullptr;
            for (QAction *action : menu->actions()) {
                // Takes out the mnemonic mark and cuts the text at a tab, after which Qt menus
                // show the shortcut, so that `path` holds the bare names.
                if (action->text().remove(u'&').section(u'\t', 0, 0) == path[step])
                    entry = action;
            }
            if (!entry || !entry->isEnabled())
                break;
            if (step + 1 < path.size()) {
                // Null for an entry that has no submenu, which ends the loop with nothing picked.
                menu = entry->menu();
                continue;
            }
            // The menu is closed before the action runs, since the action may bring up a prompt,
            // as choosing a damaged reference does.
            top->close();
            entry->trigger();
            picked = true;
        }
        // A walk that failed has to close the menu too; left open, it would keep the event loop
        // waiting and take the input of the rest of the test.
        if (top && !picked)
            top->close();
    });
    // With `onEditor` the position is the middle of the current cell's editor and `row` plays no
    // part.
    QWidget *target = onEditor ? editor() : grid().viewport();
    const QPoint at = onEditor ? editor()->rect().center() : cellRect(StringTable::ItemNumberColumn, row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    // The offscreen platform leaves no window active once a popup has closed.
    form().activateWindow();
    // The keys sent afterwards need an active window. If it does not become active in time the
    // result is false, even though the entry was picked.
    if (!QTest::qWaitForWindowActive(&form()))
        return false;
    return picked;
}

// Sends the help event itself, so there is no need to wait for the hover delay.
QString TestTranslationAids::toolTipAt(int column, int row)
{
    const QPoint at = cellRect(column, row).center();
    QHelpEvent event(QEvent::ToolTip, at, grid().viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid().viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The rows are named after what would be wrong if they failed. Their numbers lie at the limits of
// the colours: 4 units left is still muted, 3 is amber and 0 is red, also for a slot that never
// had any room.
void TestTranslationAids::roomLeftInEachCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("note");
    QTest::addColumn<Hue>("hue");
    QTest::addColumn<QString>("tip");
    QTest::newRow("room left not muted") << 8 << u"13"_s << Hue::Muted << u"17 of 30 units used, 13 left"_s;
    QTest::newRow("4 left not muted") << 2 << u"4"_s << Hue::Muted << u"8 of 12 units used, 4 left"_s;
    QTest::newRow("empty text not all left") << 4 << u"6"_s << Hue::Muted << u"0 of 6 units used, 6 left"_s;
    QTest::newRow("3 left not amber") << 3 << u"3"_s << Hue::Amber << u"6 of 9 units used, 3 left"_s;
    QTest::newRow("2 left not amber") << 1 << u"2"_s << Hue::Amber << u"8 of 10 units used, 2 left"_s;
    QTest::newRow("full slot not red") << 5 << u"0"_s << Hue::Red << u"4 of 4 units used, 0 left"_s;
    QTest::newRow("slot of 0 not red") << 7 << u"0"_s << Hue::Red << u"0 of 0 units used, 0 left"_s;
}

void TestTranslationAids::roomLeftInEachCell()
{
    QFETCH(int, row);
    QFETCH(QString, note);
    QFETCH(Hue, hue);
    QFETCH(QString, tip);
    start();
    open();
    makeCurrent(row == 6 ? 9 : 6); // the row looked at is drawn by the grid, not its editor
    const std::optional<CellNote> shown = aids().textNote(row);
    QVERIFY(shown);
    QCOMPARE(shown->text, note);
    const QRect cell = cellRect(StringTable::TextColumn, row);
    const QImage image = viewport();
    // Looks at the last 13 columns inside the frame, where the end of the right-aligned note lies.
    // In a cell 200 wide these are columns 186 to 198, so the text at the left does not disturb
    // the reading.
    QCOMPARE(inkHue(image, cell.adjusted(cell.width() - 14, 2, -1, -2)), hue);
    QCOMPARE(toolTipAt(StringTable::TextColumn, row), tip);
    // The cells keep their texts.
    QCOMPARE(grid().table().cell(StringTable::TextColumn, row), Rows[size_t(row - 1)].text);
    QCOMPARE(grid().table().cell(StringTable::SlotLengthColumn, row), QString::number(Rows[size_t(row - 1)].slot));
    // The current cell's editor says the same.
    makeCurrent(row);
    QCOMPARE(editor()->toolTip(), tip);
}

// Types the row from 17 of 30 units up to its limit and one back, so the note passes through its
// three colours and has to be right after each key.
void TestTranslationAids::roomLeftFollowsEveryKey()
{
    start();
    open();
    makeCurrent(8); // "Llamada terminada" in a slot of 30: 13 left
    auto *line = qobject_cast<QLineEdit *>(editor());
    QVERIFY(line);
    // Moves the cursor behind the text and drops any selection, so the keys add to the text
    // instead of replacing it.
    QTest::keyClick(line, Qt::Key_End);
    // Grabs the line edit itself, because the note of the cell being edited is drawn there. The
    // strip is the same 13 columns as in roomLeftInEachCell().
    const auto noteHue = [&] {
        const QImage image = line->grab().toImage();
        return inkHue(image, QRect(image.width() - 14, 2, 13, image.height() - 4));
    };
    QCOMPARE(noteHue(), Hue::Muted);
    // 17 + 9 = 26 of 30 units, so 4 are left, the last value that is still muted.
    QTest::keyClicks(line, u"123456789"_s);
    QCOMPARE(aids().textNote(8)->text, u"4"_s);
    QCOMPARE(noteHue(), Hue::Muted);
    QTest::keyClick(line, Qt::Key_Period);
    QCOMPARE(aids().textNote(8)->text, u"3"_s);
    QCOMPARE(noteHue(), Hue::Amber);
    // From 27 units, "abc" reaches 30 and "d" has no room: the note stops at 0 and the tone sounds
    // once.
    QTest::keyClicks(line, u"abcd"_s); // the last one is refused
    QCOMPARE(aids().textNote(8)->text, u"0"_s);
    QCOMPARE(noteHue(), Hue::Red);
    QCOMPARE(m_tone.calls, TheRefusalTone);
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(aids().textNote(8)->text, u"1"_s);
    QCOMPARE(line->toolTip(), u"29 of 30 units used, 1 left"_s);
}

void TestTranslationAids::roomOverTheSlot()
{
    start();
    open();
    makeCurrent(9);
    // The line-break button appends to a slot below zero, whose text is then too long.
    QTest::mouseClick(form().btn4, Qt::LeftButton);
    QCOMPARE(grid().table().cell(StringTable::TextColumn, 9), u"\r"_s);
    // The slot of -1 counts as one of 0 here, so a single unit gives 0 - 1 = -1 and not -2, in
    // agreement with the tooltip's "1 of 0".
    QCOMPARE(aids().textNote(9)->text, u"-1"_s);
    QCOMPARE(aids().textNote(9)->color.hsvHue(), 0); // red
    QCOMPARE(editor()->toolTip(), u"1 of 0 units used, 1 too many"_s);
}

void TestTranslationAids::roomLeftTurnedOffAndOnAgain()
{
    start(withoutRoomLeft());
    open();
    // With the room left turned off and no reference chosen the aids have nothing to draw, and the
    // grid is left without annotations altogether.
    QVERIFY(!grid().annotations());
    QVERIFY(toolTipAt(StringTable::TextColumn, 8).isEmpty());
    // The entry is a switch: picked once it turns the room left on for the open language at once,
    // picked again it turns it off. Both times the new state is expected in the store.
    QVERIFY(pickFromMenu(2, {u"Show room left"_s}));
    QVERIFY(grid().annotations());
    QCOMPARE(aids().textNote(8)->text, u"13"_s);
    QVERIFY(stored().showRoomLeft);
    QVERIFY(pickFromMenu(2, {u"Show room left"_s}));
    QVERIFY(!grid().annotations());
    QVERIFY(!stored().showRoomLeft);
    // Changing a view setting must not mark the texts as changed.
    QVERIFY(!Modified);
}

void TestTranslationAids::roomLeftOnlyOnceALanguageIsOpen_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("room left shown in a fresh window") << u"fresh"_s;
    QTest::newRow("room left shown in the empty slots of a new pack") << u"directory"_s;
    QTest::newRow("room left of the language before shown in a new pack") << u"language"_s;
}

void TestTranslationAids::roomLeftOnlyOnceALanguageIsOpen()
{
    QFETCH(QString, before);
    start();
    // In the case "language" the pack is chosen again over an open language, so the notes that
    // were shown a moment ago have to go.
    if (before == u"language")
        open();
    if (before != u"fresh")
        chooseDirectory();
    // Nothing to show: the plain grid.
    QVERIFY(!grid().annotations());
    QVERIFY(!aids().textNote(8));
    if (before != u"fresh") {
        const QRect cell = cellRect(StringTable::TextColumn, 8);
        // No ink in the whole cell but its frame: neither a text nor a note such as "30" for an
        // empty slot.
        QCOMPARE(inkHue(viewport(), cell.adjusted(1, 2, -1, -2)), Hue::None);
        QCOMPARE(toolTipAt(StringTable::TextColumn, 8), QString());
    }
    // The aids have to come on by themselves with the next language, with no choice made in the
    // menu.
    open();
    QVERIFY(grid().annotations());
    QCOMPARE(aids().textNote(8)->text, u"13"_s);
    QCOMPARE(toolTipAt(StringTable::TextColumn, 8), u"17 of 30 units used, 13 left"_s);
}

void TestTranslationAids::textsBesideAreReadable_data()
{
    QTest::addColumn<GridColours>("colours");
    // Turns 0xRRGGBB into an opaque colour of the kind the settings hold.
    const auto plain = [](QRgb rgb) { return ColorValue::plain(QColor::fromRgb(rgb)); };
    QTest::newRow("unreadable in the default colours")
        << GridColours{DefaultGridColor, DefaultFixedColor, std::nullopt};
    QTest::newRow("unreadable on pale cells and dark fixed cells")
        << GridColours{plain(0xFFF8DC), plain(0x707070), std::nullopt};
    QTest::newRow("unreadable in a light font on dark cells")
        << GridColours{plain(0x1E1E28), plain(0x3C3C46), QColor(0xF0, 0xF0, 0xF0)};
    QTest::newRow("unreadable on cells as dark as the font")
        << GridColours{plain(0x202020), plain(0x404040), std::nullopt};
}

void TestTranslationAids::textsBesideAreReadable()
{
    QFETCH(GridColours, colours);
    // A reference is needed here because it splits the text column, and two of the parts measured
    // are its text and its name in the header.
    start(remembering(Reference));
    setControlColor(grid(), colours.cells);
    setFixedColor(grid(), colours.fixedCells);
    FontValue font;
    // The default font is parsed first and then gets its colour, so a row changes the colour alone
    // and the sizes stay the same.
    TextToFont(DefaultGridFontText.toString(), font);
    if (colours.font)
        font.setColor(ColorValue::plain(*colours.font));
    setControlFont(grid(), font);
    open();
    makeCurrent(6); // the rows looked at are drawn by the grid, not its editor
    const QImage cells = viewport();
    const QImage header = grid().horizontalHeader()->viewport()->grab().toImage();
    // The rectangle of the note alone, from its own width and aligned to the right inside the
    // frame: with the cell's right edge at 199 and a note 20 wide, columns 180 to 198.
    const auto noteOf = [&](int row) {
        const QRect cell = cellRect(StringTable::TextColumn, row);
        const int width = NoteWidth(*aids().textNote(row), grid().font());
        return QRect(cell.right() - width + 1, cell.top() + 1, width - 1, cell.height() - 2);
    };
    const QHeaderView &columns = *grid().horizontalHeader();
    const QRect textHeader(columns.sectionViewportPosition(StringTable::TextColumn), 0,
                           columns.sectionSize(StringTable::TextColumn), columns.height());
    const struct
    {
        const char *name;
        const QImage &image;
        QRect part;
    } parts[] = {
        {"room left", cells, noteOf(8)},
        {"few units left", cells, noteOf(3)},
        {"slot full", cells, noteOf(5)},
        {"reference text", cells, SplitColumn(cellRect(StringTable::TextColumn, 3)).side.adjusted(1, 1, -1, -1)},
        {"reference header", header, SplitColumn(textHeader).side.adjusted(1, 1, -1, -2)},
    };
    // Parts below the limit are collected instead of stopping at the first, so one run names all
    // of them with their contrast.
    QStringList unreadable;
    for (const auto &part : parts) {
        const double contrast = drawnContrast(part.image, part.part);
        // 4.5:1 is the least contrast WCAG asks of normal text at level AA.
        if (contrast < 4.5)
            unreadable.append(u"%1 at %2:1"_s.arg(QLatin1StringView(part.name)).arg(contrast, 0, 'f', 2));
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u", "_s)));
}

void TestTranslationAids::referenceChosenInTheContextMenu()
{
    start();
    open();
    makeCurrent(3);
    QVERIFY(!aids().splitsTextColumn());
    // The editor's place while the column is whole, kept as a copy to compare with the width after
    // the split and after "None".
    const QRect whole = editor()->geometry();
    QVERIFY(pickFromMenu(1, {u"Reference language"_s, Reference}));
    QVERIFY(aids().splitsTextColumn());
    QCOMPARE(aids().referenceName(), Reference);
    QCOMPARE(aids().sideText(0), Reference);
    QCOMPARE(aids().sideText(3), u"Delete %d"_s);
    QCOMPARE(stored().referenceLanguage, Reference);
    // The editor keeps to the right half; the texts of the table are untouched.
    QCOMPARE(grid().currentIndex().row(), 1);
    // The right-click on item 1 has moved the current cell there from row 3, so the editor is now
    // measured in this row. One pixel is allowed for the rounding of the cell's middle.
    const QRect cell = cellRect(StringTable::TextColumn, 1);
    QVERIFY(editor()->geometry().left() >= cell.center().x() - 1);
    QVERIFY(editor()->geometry().width() < whole.width() * 2 / 3);
    QCOMPARE(grid().table().cell(StringTable::TextColumn, 3), u"Borrar"_s);
    // The reference's half shows its text muted, the own half the text itself.
    const QImage image = viewport();
    // Row 3 is no longer current, so the grid draws both of its halves and the picture shows them
    // as they are without an editor.
    const QRect row3 = cellRect(StringTable::TextColumn, 3);
    QCOMPARE(inkHue(image, SplitColumn(row3).side.adjusted(1, 2, -1, -2)), Hue::Muted);
    QVERIFY(!Modified);

    QVERIFY(pickFromMenu(2, {u"Reference language"_s, u"None"_s}));
    QVERIFY(!aids().splitsTextColumn());
    QCOMPARE(stored().referenceLanguage, QString());
    // Once "None" is picked the editor has to get the full width back without another language
    // being opened.
    QCOMPARE(editor()->geometry().width(), whole.width());
}

void TestTranslationAids::contextMenuOfTheEditorHasTheAids()
{
    start();
    open();
    makeCurrent(2);
    // The editor's own entries stay, the aids come after them.
    QVERIFY(pickFromMenu(2, {u"Reference language"_s, Reference}, true));
    QCOMPARE(aids().referenceName(), Reference);
    QVERIFY(!pickFromMenu(2, {u"Reference language"_s, Language}, true)); // not the language itself
}

void TestTranslationAids::referenceTakenUpAgain_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told");
    QTest::newRow("remembered reference not taken up") << Reference << Language << Reference << QString();
    // The names are compared without regard to case; what is shown is the file's own name, while
    // the setting keeps its spelling.
    QTest::newRow("letter case of the setting kept it from the pack")
        << u"EN.GZ"_s << Language << Reference << QString();
    QTest::newRow("a file the pack lacks was shown") << u"de.gz"_s << Language << QString() << QString();
    QTest::newRow("the language was its own reference") << Reference << Reference << QString() << QString();
    // Seen from the pack directory this path leads to en.gz, which does exist. It still must not
    // be taken, as a remembered name has to be that of a file in the pack's own list.
    QTest::newRow("a path in the setting was read") << u"../pack/en.gz"_s << Language << QString() << QString();
    QTest::newRow("no reference by default") << QString() << Language << QString() << QString();
    QTest::newRow("a damaged reference was not told")
        << Damaged << Language << QString() << u"The reference language \"bad.gz\" cannot be shown: Error"_s;
}

void TestTranslationAids::referenceTakenUpAgain()
{
    QFETCH(QString, remembered);
    QFETCH(QString, opened);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    start(remembering(remembered));
    QVERIFY(!aids().hasReference()); // not before a language is opened
    open(opened);
    QCOMPARE(aids().hasReference() ? aids().referenceName() : QString(), shown);
    // All prompts are compared, so a prompt too many fails the test as surely as a missing one.
    QStringList prompts;
    for (const RecordedPrompt &prompt : m_fixture->prompts.prompts)
        prompts.append(prompt.text);
    QCOMPARE(prompts, told.isEmpty() ? QStringList() : QStringList{told});
    // What was remembered stays remembered.
    QCOMPARE(stored().referenceLanguage, remembered);
}

// Choosing a damaged file differs from remembering one: referenceTakenUpAgain() expects the
// setting to stay, while here the choice replaces en.gz and leaves no reference, on the screen as
// in the store.
void TestTranslationAids::referenceThatCannotBeReadIsTold()
{
    start();
    open();
    QVERIFY(pickFromMenu(1, {u"Reference language"_s, Reference}));
    QVERIFY(pickFromMenu(1, {u"Reference language"_s, Damaged}));
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
    const RecordedPrompt &told = m_fixture->prompts.prompts.first();
    QCOMPARE(told.text, u"The reference language \"bad.gz\" cannot be shown: Error"_s);
    QCOMPARE(told.buttons, PromptButtons::Ok);
    QVERIFY(!aids().hasReference());
    QVERIFY(!aids().splitsTextColumn());
    // What is remembered is what is shown: none.
    QCOMPARE(stored().referenceLanguage, QString());
}

void TestTranslationAids::findingsMarkTheItemNumbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("mark");
    QTest::addColumn<QString>("tip");
    // An invalid colour stands for no mark. Row 1 has a translation that differs from its
    // reference, has no placeholders to miss and does not fill its slot.
    QTest::newRow("row without findings marked") << 1 << QColor() << QString();
    QTest::newRow("info not blue") << 2 << QColor(0x1E, 0x64, 0xC8)
                                   << u"info: same text as the reference, perhaps not translated"_s;
    QTest::newRow("error not red") << 3 << QColor(0xD0, 0x10, 0x10)
                                   << u"error: placeholders \"\" differ from the reference's \"%d\""_s;
    QTest::newRow("warning not amber") << 4 << QColor(0xB8, 0x6E, 0x00)
                                       << u"warning: empty where the reference has a text"_s;
    QTest::newRow("full slot not an info")
        << 5 << QColor(0x1E, 0x64, 0xC8) << u"info: fills its slot of 4 to the last unit"_s;
}

void TestTranslationAids::findingsMarkTheItemNumbers()
{
    QFETCH(int, row);
    QFETCH(QColor, mark);
    QFETCH(QString, tip);
    start(remembering(Reference));
    open();
    const QRect cell = cellRect(StringTable::ItemNumberColumn, row);
    const QImage image = viewport();
    // Two pixels left of and one below the corner that cornerLegs() starts from, which is well
    // inside a mark with legs of 7 pixels.
    const QColor corner = image.pixelColor(cell.right() - 3, cell.top() + 2);
    // Without a mark the corner is as plain as the cell's other end.
    QCOMPARE(corner, mark.isValid() ? mark : image.pixelColor(cell.right() - 3, cell.bottom() - 3));
    if (mark.isValid())
        QVERIFY2(cornerLegs(image, cell, mark) >= 7, "a mark too small to be seen at a glance");
    QCOMPARE(toolTipAt(StringTable::ItemNumberColumn, row), tip);
}

void TestTranslationAids::findingsFollowTheTexts()
{
    start(remembering(Reference));
    open();
    makeCurrent(3);
    const QRect cell = cellRect(StringTable::ItemNumberColumn, 3);
    // Compares the probe at the top with one at the bottom of the same cell and gives an invalid
    // colour when they agree, so an unmarked cell needs no fixed colour to compare with.
    const auto corner = [&] {
        QCoreApplication::processEvents();
        const QImage image = viewport();
        return image.pixelColor(cell.right() - 3, cell.top() + 2)
                       == image.pixelColor(cell.right() - 3, cell.bottom() - 3)
                   ? QColor()
                   : image.pixelColor(cell.right() - 3, cell.top() + 2);
    };
    QCOMPARE(corner(), QColor(0xD0, 0x10, 0x10));
    auto *line = qobject_cast<QLineEdit *>(editor());
    line->selectAll();
    // "Borra %d" has the placeholder of "Delete %d" and fits with 8 of 9 units, so the error goes
    // away while the row is still being edited.
    QTest::keyClicks(line, u"Borra %d"_s);
    QCOMPARE(corner(), QColor());
    // Starts at row 2 and goes forwards: row 2 has a hint only and row 3 is now in order, so the
    // empty text in row 4 is the next problem.
    QCOMPARE(aids().rowWithFindingFrom(2, 1), 4);
    // Leaves "Borra %", which no longer has the placeholder, and the error is back.
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(corner(), QColor(0xD0, 0x10, 0x10));
}

// With the reference the problems are in rows 3, 4 and 6. The length of `rows` is also the number
// of key presses, and the last entry of the first two cases checks the way round the end of the
// table.
void TestTranslationAids::stepsFromProblemToProblem_data()
{
    QTest::addColumn<bool>("reference");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("tone");
    // Rows 2 and 5 have hints only, which F8 passes over.
    QTest::newRow("F8 stopped at a hint, missed a problem or did not wrap")
        << true << QString() << 1 << false << QList<int>{3, 4, 6, 3} << false;
    QTest::newRow("Shift+F8 stopped at a hint, missed a problem or did not wrap")
        << true << QString() << 1 << true << QList<int>{6, 4, 3, 6} << false;
    QTest::newRow("F8 after the last problem did not wrap")
        << true << QString() << 7 << false << QList<int>{3} << false;
    QTest::newRow("F8 from a problem stopped at the hint after it")
        << true << QString() << 4 << false << QList<int>{6} << false;
    // Row 4 is the only one shown, so each step comes round to it again, and that is no reason for
    // a tone.
    QTest::newRow("F8 left the rows a filter shows")
        << true << u"Empty texts"_s << 4 << false << QList<int>{4, 4} << false;
    // With nothing to step to, the current cell stays where it is and the refusal tone sounds.
    QTest::newRow("no finding without a reference, yet no tone")
        << false << QString() << 3 << false << QList<int>{3} << true;
}

void TestTranslationAids::stepsFromProblemToProblem()
{
    QFETCH(bool, reference);
    QFETCH(QString, filter);
    QFETCH(int, from);
    QFETCH(bool, backwards);
    QFETCH(QList<int>, rows);
    QFETCH(bool, tone);
    start(remembering(reference ? Reference : QString()));
    open();
    if (!filter.isEmpty())
        QVERIFY(pickFromMenu(from, {u"Show"_s, filter}));
    makeCurrent(from);
    QList<int> reached;
    for (qsizetype step = 0; step < rows.size(); ++step) {
        // The key goes to the editor of the row just reached, since each step gives the next cell
        // an editor of its own.
        QTest::keyClick(editor(), Qt::Key_F8, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        reached.append(grid().currentIndex().row());
    }
    QCOMPARE(reached, rows);
    QCOMPARE(m_tone.calls, tone ? TheRefusalTone : QList<ToneCall>());
    // Stepping must not lift the filter, in contrast to a search hit or Ctrl+G to a hidden row.
    QCOMPARE(aids().filter() == RowFilter::AllRows, filter.isEmpty());
    QVERIFY(!Modified);
}

// The lists are those of Rows against en.gz. Rows 7 and 9 are empty as well but have no room for a
// text, so they are not among the empty ones; row 8 is there because the test edits it.
void TestTranslationAids::filters_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("rows with problems, hints among them") << u"Rows with problems"_s << QList<int>{3, 4, 6};
    QTest::newRow("rows with hints, problems among them") << u"Rows with hints"_s << QList<int>{2, 5};
    QTest::newRow("empty texts, but not the slot without room") << u"Empty texts"_s << QList<int>{4};
    QTest::newRow("same as reference") << u"Same as reference"_s << QList<int>{2};
    QTest::newRow("edited since opened") << u"Edited since opened"_s << QList<int>{8};
}

void TestTranslationAids::filters()
{
    QFETCH(QString, entry);
    QFETCH(QList<int>, shown);
    start(remembering(Reference));
    open();
    makeCurrent(8);
    QTest::keyClick(editor(), Qt::Key_End);
    // One "!" makes row 8 edited without giving it a finding: 18 of 30 units, and still different
    // from the reference.
    QTest::keyClick(editor(), Qt::Key_Exclam);
    QVERIFY(pickFromMenu(8, {u"Show"_s, entry}));
    QCOMPARE(m_fixture->shownRows(), shown);
    // Item numbers stay those of the rows.
    QCOMPARE(grid().table().cell(StringTable::ItemNumberColumn, shown.first()), QString::number(shown.first()));
    // Most of the filters hide row 8, which was current; the current cell then has to move to a
    // row that is shown.
    QVERIFY(!grid().isRowHidden(grid().currentIndex().row()));
    // The click goes to a row the filter shows, since a hidden one has no place on the screen.
    QVERIFY(pickFromMenu(shown.first(), {u"Show"_s, u"All rows"_s}));
    QCOMPARE(m_fixture->shownRows().size(), RowCount);
}

void TestTranslationAids::filterThatKeepsNoRowIsRefused()
{
    start();
    open();
    // Without a reference there are no findings to filter by.
    QVERIFY(!pickFromMenu(1, {u"Show"_s, u"Rows with problems"_s}));
    QVERIFY(!pickFromMenu(1, {u"Show"_s, u"Rows with hints"_s}));
    // This entry can be picked without a reference, but no row has been edited yet. The choice is
    // therefore turned down with a tone, and all rows stay.
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Edited since opened"_s}));
    QCOMPARE(m_tone.calls, TheRefusalTone);
    QCOMPARE(m_fixture->shownRows().size(), RowCount);
    QCOMPARE(aids().filter(), RowFilter::AllRows);
}

void TestTranslationAids::textsPastTheirSlotAreFound_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::newRow("with a reference") << true;
    QTest::newRow("without a reference, which gives no other findings") << false;
}

// The soft limit lets a text past its slot: its room left is below zero, its item an
// error, and a filter of its own shows such rows, with a reference or without.
void TestTranslationAids::textsPastTheirSlotAreFound()
{
    QFETCH(bool, withReference);
    start(withReference ? remembering(Reference) : EditorSettings());
    open();
    // No text is past its slot yet: the filter keeps no row and is refused.
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Over their slot"_s}));
    QCOMPARE(aids().filter(), RowFilter::AllRows);
    // Without this the line edit would refuse the keys below, as the slot is full already.
    form().actSoftTypingLimit->trigger();
    makeCurrent(5); // fills its slot
    QTest::keyClick(editor(), Qt::Key_End);
    // 4 + 2 = 6 units in a slot of 4, hence -2 as the room left.
    QTest::keyClicks(editor(), u"!!"_s);
    QCOMPARE(aids().textNote(5)->text, u"-2"_s);
    // The same limits for red as in inkHue(). The check for a valid colour is needed beside them,
    // because an invalid one has a hue below 15 too.
    const int hue = aids().itemMark(5).hsvHue();
    QVERIFY2(aids().itemMark(5).isValid() && (hue < 15 || hue > 345), "the item is marked red, as an error");
    QVERIFY(aids().toolTip(StringTable::ItemNumberColumn, 5).startsWith(u"error: text of 6 UTF-16 code units"_s));
    // F8 steps to it from the first row; with a reference, the other problems come first.
    makeCurrent(1);
    QTest::keyClick(editor(), Qt::Key_F8);
    // With a reference the placeholder error in row 3 comes before row 5; without one, row 5 holds
    // the only finding.
    QCOMPARE(grid().currentIndex().row(), withReference ? 3 : 5);
    QVERIFY(pickFromMenu(5, {u"Show"_s, u"Over their slot"_s}));
    QCOMPARE(m_fixture->shownRows(), QList<int>{5});
    QCOMPARE(aids().filter(), RowFilter::OverTheirSlot);
}

void TestTranslationAids::filterByFindingsFollowsTheReference()
{
    start(remembering(Reference));
    open();
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Same as reference"_s}));
    QCOMPARE(m_fixture->shownRows(), QList<int>{2});
    // The filter stays on while its reference is exchanged. Row 2 is clicked because it is the
    // only one shown.
    QVERIFY(pickFromMenu(2, {u"Reference language"_s, Copy}));
    // The rows whose text is not empty, as fr.gz holds the same texts as es.gz. The empty rows 4,
    // 7 and 9 do not count as the same.
    QCOMPARE(m_fixture->shownRows(), (QList<int>{1, 2, 3, 5, 6, 8}));
    QCOMPARE(aids().filter(), RowFilter::SameAsReference);
}

void TestTranslationAids::filtersEndWithTheTable_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("a new directory kept the filter's hidden rows") << u"directory"_s;
    QTest::newRow("another language kept the filter") << u"language"_s;
    QTest::newRow("an index of two strings kept the hidden rows") << u"small index"_s;
}

// Starts each case with eight of nine rows hidden, then replaces the table in one of three ways;
// the hidden rows have to return without the filter being lifted by hand.
void TestTranslationAids::filtersEndWithTheTable()
{
    QFETCH(QString, then);
    start(remembering(Reference));
    open();
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Same as reference"_s}));
    QCOMPARE(m_fixture->shownRows(), QList<int>{2});
    if (then == u"directory") {
        open();
    } else if (then == u"language") {
        form().cbb1->setCurrentText(Reference);
        form().btn2Click();
    } else {
        // A second pack beside the first, with just an index. The grid is expected to show all
        // nine rows even so, although only two strings belong to it.
        const QString small = m_packs.filePath(u"small"_s);
        QDir().mkpath(small);
        testfiles::writeFile(small + u"/HeaderInfo.bin"_s, indexForSlots({3, 4}));
        m_fixture->prompts.folders = {small};
        form().btn1Click();
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_fixture->shownRows().size(), RowCount);
    QCOMPARE(aids().filter(), RowFilter::AllRows);
}

void TestTranslationAids::tabSkipsHiddenRows()
{
    start(remembering(Reference));
    open();
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Rows with problems"_s}));
    makeCurrent(4);
    QTest::keyClick(editor(), Qt::Key_Tab); // past the hidden row 5
    // The rows shown are 3, 4 and 6. Tab goes to the next of them and from the last round to the
    // first.
    QCOMPARE(grid().currentIndex().row(), 6);
    QTest::keyClick(editor(), Qt::Key_Tab); // past the hidden rows 7, 8, 9, 1 and 2
    QCOMPARE(grid().currentIndex().row(), 3);
    // Rows 1 and 2 are hidden above row 3, so Up finds nowhere to go, and unlike Tab it does not
    // wrap.
    QTest::keyClick(editor(), Qt::Key_Up); // around no hidden row at the top
    QCOMPARE(grid().currentIndex().row(), 3);
}

void TestTranslationAids::searchHitInAHiddenRowShowsAllRows()
{
    start(remembering(Reference));
    open();
    QVERIFY(pickFromMenu(1, {u"Show"_s, u"Same as reference"_s}));
    // The click puts the cursor into the search field. The search runs while the word is typed,
    // with no key to start it.
    QTest::mouseClick(form().tntdt1, Qt::LeftButton);
    QTest::keyClicks(form().tntdt1, u"terminada"_s);
    // The word occurs in row 8 alone, which the filter had hidden; a hit must never be current and
    // out of sight.
    QCOMPARE(grid().currentIndex().row(), 8);
    QCOMPARE(m_fixture->shownRows().size(), RowCount);
    QCOMPARE(aids().filter(), RowFilter::AllRows);
    QCOMPARE(form().grp4->title(), u"Search - 1/1"_s);
}

void TestTranslationAids::editedRowsAndRevert()
{
    start();
    open();
    makeCurrent(2);
    // The plain look of item 8, taken while row 2 is current. The later pictures are taken in the
    // same state, so the edit is the only thing that can make them differ.
    const QImage before = viewport().copy(cellRect(StringTable::ItemNumberColumn, 8));
    QVERIFY(!pickFromMenu(8, {u"Revert this text"_s})); // nothing to put back
    makeCurrent(8);
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClicks(editor(), u"!?"_s);
    makeCurrent(2);
    QVERIFY(aids().emphasisesItem(8));
    QVERIFY(viewport().copy(cellRect(StringTable::ItemNumberColumn, 8)) != before);
    // There is no reference here, so no finding joins the tooltip.
    QCOMPARE(toolTipAt(StringTable::ItemNumberColumn, 8), u"edited since the language was opened"_s);

    form().btn3Click(); // saving does not make the row unedited
    QVERIFY(!Modified);
    QVERIFY(aids().emphasisesItem(8));
    QVERIFY(pickFromMenu(8, {u"Revert this text"_s}));
    QCOMPARE(grid().currentIndex().row(), 8);
    QCOMPARE(grid().table().cell(StringTable::TextColumn, 8), u"Llamada terminada"_s);
    QCOMPARE(qobject_cast<QLineEdit *>(editor())->text(), u"Llamada terminada"_s);
    // The file now holds the text with "!?", so putting back the text as it was opened is itself a
    // change to be saved.
    QVERIFY(Modified);
    QCOMPARE(Application::instance()->title(), u"* es.gz"_s);
    QVERIFY(!aids().emphasisesItem(8));
    makeCurrent(2);
    // After the revert the item has to look as it did before, to the pixel.
    QCOMPARE(viewport().copy(cellRect(StringTable::ItemNumberColumn, 8)), before);
}

void TestTranslationAids::goToItem()
{
    start(remembering(Reference));
    open();
    makeCurrent(2);
    ScriptedPrompts &prompts = m_fixture->prompts;
    // The scripted answer to the number prompt, to be set before the key that asks.
    prompts.numbers = {6};
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(prompts.numberPrompts.size(), 1);
    // Refers into the list of recorded prompts, so it is read here, before the next Ctrl+G adds to
    // that list.
    const RecordedNumberPrompt &asked = prompts.numberPrompts.first();
    QCOMPARE(asked.label, u"Item number, 1 to 9:"_s);
    QCOMPARE(asked.minimum, 1);
    QCOMPARE(asked.maximum, RowCount);
    // The prompt starts from the current item, which is row 2.
    QCOMPARE(asked.value, 2);
    QCOMPARE(grid().currentIndex().row(), 6);
    // Ctrl+G is no character typed into the text.
    QVERIFY(!Modified);
    QCOMPARE(grid().table().cell(StringTable::TextColumn, 2), u"Contacts"_s);

    QVERIFY(pickFromMenu(6, {u"Show"_s, u"Same as reference"_s}));
    // Row 7 is hidden by the filter, so going there has to show all rows again.
    prompts.numbers = {7};
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(grid().currentIndex().row(), 7);
    QCOMPARE(m_fixture->shownRows().size(), RowCount);

    // With no answer left the prompt counts as cancelled, and the current cell stays.
    prompts.numbers = {}; // cancelled
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(grid().currentIndex().row(), 7);
}

// Supplies main(). The .moc file is included after it because the class with Q_OBJECT is defined
// in a .cpp file, and the code moc generates has to see that definition.
KORVEX_TEST_MAIN(TestTranslationAids)
#include "tst_translationaids.moc"
