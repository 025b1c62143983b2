/*
 * Answers the dialogs of QtPrompts the way a user would and checks both what they showed and what
 * the call returned. The answer is arranged before the prompt is opened, because the prompt call
 * returns only once the dialog is closed. The arranged code then runs on the open dialog, notes
 * what the test needs and clicks, types or rejects. Enumerations pass through the data tables as
 * int and are cast back in the tests.
 */
#include "NextModal.h"
#include "QtPrompts.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the open message box showed, seen from inside its own event loop.
struct SeenBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QRect frame;
};

// Answers the next modal message box by clicking `button`, or with Escape when no
// button is given, once the box has been shown and placed.
void answerNextBox(SeenBox &seen, QMessageBox::StandardButton button)
{
    // `seen` is held by reference, so it must outlive the prompt call; the button is copied. Call
    // this before opening the prompt.
    AtNextModal([&seen, button](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        // A QVERIFY here would only return from the lambda and leave the dialog open with the test
        // waiting for it; qFatal ends the run.
        if (!box)
            qFatal("no message box is open");
        // Everything is read before the answer, since the click or key closes the box.
        seen = {box->windowTitle(),     box->text(),         box->icon(), box->textFormat(),
                box->standardButtons(), box->frameGeometry()};
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(button)->click();
    });
}

} // namespace

class TestQtPrompts : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void askToActAnswers_data();
    void askToActAnswers();
    void textIsNeverMarkup();
    void boxWithoutOwnerIsCentredOnScreen();
    void browseForFolder();
    void browseForFolderCancelled();
    void askNumber_data();
    void askNumber();
};

void TestQtPrompts::messageBoxAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("answer");

    const auto row = [](const char *name, PromptButtons buttons, QMessageBox::StandardButton click,
                        PromptAnswer answer) { QTest::newRow(name) << int(buttons) << int(click) << int(answer); };
    row("OK not reported", PromptButtons::Ok, QMessageBox::Ok, PromptAnswer::Ok);
    // A box with a single button treats Escape as that button, so the answer is Ok and not Cancel.
    row("Escape on OK not taken for OK", PromptButtons::Ok, QMessageBox::NoButton, PromptAnswer::Ok);
    row("Yes of Yes/No lost", PromptButtons::YesNo, QMessageBox::Yes, PromptAnswer::Yes);
    row("No of Yes/No lost", PromptButtons::YesNo, QMessageBox::No, PromptAnswer::No);
    row("Yes of Yes/No/Cancel lost", PromptButtons::YesNoCancel, QMessageBox::Yes, PromptAnswer::Yes);
    row("No taken for Cancel", PromptButtons::YesNoCancel, QMessageBox::No, PromptAnswer::No);
    row("Cancel taken for No", PromptButtons::YesNoCancel, QMessageBox::Cancel, PromptAnswer::Cancel);
    // NoButton as the click means Escape, which has to find the Cancel button among the three.
    row("Escape not taken for Cancel", PromptButtons::YesNoCancel, QMessageBox::NoButton, PromptAnswer::Cancel);
}

void TestQtPrompts::messageBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, click);
    QFETCH(int, answer);

    QWidget owner;
    owner.show();
    SeenBox seen;
    answerNextBox(seen, QMessageBox::StandardButton(click));
    QtPrompts prompts;
    const PromptAnswer given = prompts.messageBox(&owner, u"File not saved!"_s, u"Save changes?"_s, PromptIcon::Warning,
                                                  PromptButtons(buttons));
    QCOMPARE(int(given), answer);
    QCOMPARE(seen.caption, u"File not saved!"_s);
    QCOMPARE(seen.text, u"Save changes?"_s);
    QCOMPARE(seen.icon, QMessageBox::Warning);
}

void TestQtPrompts::askToActAnswers_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("the action's button not taken for it") << u"Cut"_s << int(PromptAnswer::Yes);
    QTest::newRow("Cancel taken for the action") << u"Cancel"_s << int(PromptAnswer::Cancel);
    QTest::newRow("Escape taken for the action") << u"Escape"_s << int(PromptAnswer::Cancel);
    // Return must not trigger the action, so pressing it unread does no harm: the default has to
    // be Cancel.
    QTest::newRow("Enter took the action") << u"Enter"_s << int(PromptAnswer::Cancel);
}

// A question whose button names what it does: only that button does it.
void TestQtPrompts::askToActAnswers()
{
    QFETCH(QString, click);
    QFETCH(int, answer);

    QWidget owner;
    owner.show();
    QStringList buttons;
    // Labels are compared without the ampersand that marks a shortcut letter, both here and in the
    // search for the button to click.
    AtNextModal([&buttons, click](QWidget &modal) {
        auto *box = qobject_cast<QMessageBox *>(&modal);
        if (!box)
            qFatal("no message box is open");
        for (const QAbstractButton *button : box->buttons())
            buttons.append(button->text().remove(u'&'));
        // Keys go to the box as a whole, so they show which button it has chosen for Escape and
        // for Return.
        if (click == u"Escape"_s || click == u"Enter"_s) {
            QTest::keyClick(box, click == u"Escape"_s ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        // The action's button carries a custom label, so it is found by its text and not as a
        // standard button.
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(u'&') == click)
                button->click();
    });
    QtPrompts prompts;
    const PromptAnswer given =
        prompts.askToAct(&owner, u"Longer than their slot"_s, u"Cut them?"_s, PromptIcon::Warning, u"Cut"_s);
    QCOMPARE(int(given), answer);
    // The order of buttons depends on the platform's style, so the labels are sorted before they
    // are compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"Cancel"_s, u"Cut"_s}));
}

void TestQtPrompts::textIsNeverMarkup()
{
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    QtPrompts prompts;
    // The text contains a tag on purpose: under Qt::AutoText it could be taken for rich text and
    // shown as a bold x without the tags.
    prompts.messageBox(nullptr, u"KORVEX v1.0"_s, u"Application error: <b>x</b>"_s, PromptIcon::None,
                       PromptButtons::Ok);
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::Ok);
}

void TestQtPrompts::boxWithoutOwnerIsCentredOnScreen()
{
    // A small active window in the corner gives the box something wrong to centre on: its middle
    // lies far from that of the screen.
    QWidget elsewhere;
    elsewhere.setGeometry(0, 0, 200, 100);
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    QtPrompts prompts;
    prompts.messageBox(nullptr, u"KORVEX v1.0"_s, u"Application error: Error"_s, PromptIcon::None, PromptButtons::Ok);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The tolerance of 2 covers one pixel of rounding in each direction, as halving an odd size
    // leaves a remainder.
    QVERIFY2((seen.frame.center() - centre).manhattanLength() <= 2,
             qPrintable(u"box centred at %1,%2"_s.arg(seen.frame.center().x()).arg(seen.frame.center().y())));
}

void TestQtPrompts::browseForFolder()
{
    QTemporaryDir pack;
    AtNextModal([&pack](QWidget &modal) {
        auto *dialog = qobject_cast<QFileDialog *>(&modal);
        if (!dialog)
            qFatal("no folder browser is open");
        // The dialog is pointed at the folder and accepted with no entry chosen, so the folder
        // itself is the answer.
        dialog->setDirectory(pack.path());
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QtPrompts prompts;
    // A cancelled dialog becomes an empty string here, which cannot equal the path of the folder.
    QCOMPARE(prompts.browseForFolder(nullptr, u"Select directory with languages..."_s).value_or(QString()),
             pack.path());
}

void TestQtPrompts::browseForFolderCancelled()
{
    AtNextModal([](QWidget &dialog) { qobject_cast<QDialog *>(&dialog)->reject(); });
    QtPrompts prompts;
    // Cancelling gives no value at all, which a caller can tell from an empty path.
    QVERIFY(!prompts.browseForFolder(nullptr, u"Select directory with languages..."_s).has_value());
}

void TestQtPrompts::askNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::newRow("number in the range not given") << u"250"_s << true << std::optional<int>(250);
    // With a range of 1 to 300, the digits 3, 0 and 0 go in; the last would make 3001 and is
    // refused, so 300 is confirmed.
    QTest::newRow("digit past the range taken") << u"3001"_s << true << std::optional<int>(300);
    // Two nines make 99; the third would make 999, so it is refused.
    QTest::newRow("number above the range taken") << u"999"_s << true << std::optional<int>(99);
    QTest::newRow("cancel gave a number") << u"12"_s << false << std::optional<int>();
}

// The prompt of Go to item refuses every digit that would leave the range, so that no
// number outside it can be confirmed.
void TestQtPrompts::askNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(std::optional<int>, answer);
    QString label;
    AtNextModal([&](QWidget &modal) {
        auto *dialog = qobject_cast<QInputDialog *>(&modal);
        if (!dialog)
            qFatal("no input dialog is open");
        label = dialog->labelText();
        auto *box = dialog->findChild<QSpinBox *>();
        // The box opens with 7 in it. Selecting that first makes the typed digits replace it;
        // otherwise they would join it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Return confirms and Escape cancels; the last row types 12 before Escape, so a number
        // present in the box must still not be returned.
        QTest::keyClick(box, confirmed ? Qt::Key_Return : Qt::Key_Escape);
    });
    QtPrompts prompts;
    QCOMPARE(prompts.askNumber(nullptr, u"Go to item"_s, u"Item number, 1 to 300:"_s, 1, 300, 7), answer);
    QCOMPARE(label, u"Item number, 1 to 300:"_s);
}

KORVEX_TEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
