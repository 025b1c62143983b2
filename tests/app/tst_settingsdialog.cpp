/*
 * Drives the settings dialog Form2 together with the main window and checks what they write to
 * SETTINGS.ini in a temporary program directory. The Windows class stands for one installation:
 * create() builds both windows as a program start does and may be called again to read back what
 * the last run stored, and start() then runs the first stage and waits for the interface texts.
 * Modal dialogs block their caller, so whileModal() queues the test's steps before opening one.
 * Message boxes are answered and recorded by ScriptedPrompts instead of being shown.
 */
#include "Application.h"
#include "ColorBox.h"
#include "ControlLook.h"
#include "FontDialog.h"
#include "ProgramWindows.h"
#include "ScriptedPrompts.h"
#include "SettingsFile.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "TestMain.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace testfiles;

namespace {

// What cbb1 of Form2 shows while no language is chosen. It is stored as the language name like any
// other text, and at the next start it must not be taken for a file to load.
const QString DesignLanguageText = u"Select application language"_s;

// Runs `step` inside the modal dialog or window that `open` shows.
void whileModal(const std::function<void(QWidget &)> &step, const std::function<void()> &open)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        ran = true;
        step(*modal);
    });
    open();
    // A failed check inside the lambda leaves only the lambda. `ran` then stays false, so the
    // failure is noticed here too, as it is when no dialog opened.
    QVERIFY(ran);
}

// Bold and underline are set while italic and strikeout stay off, so the stored flags alternate as
// "ynyn" and a swapped pair would show.
QFont chosenFont(const QString &family, int pointSize)
{
    QFont font(family, pointSize);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

// Chooses `font` and the colour named `color` in an open font dialog, then clicks `button`.
void chooseFont(QWidget &modal, const QFont &font, const QString &color, QDialogButtonBox::StandardButton button)
{
    // The cast to a reference throws std::bad_cast if another dialog is open.
    auto &dialog = dynamic_cast<QFontDialog &>(modal);
    dialog.setCurrentFont(font);
    QTest::keyClicks(dialog.findChild<ColorBox *>(u"colorBox"_s), color);
    // Apply leaves the dialog open, and the caller has to close it; OK closes it itself.
    dialog.findChild<QDialogButtonBox *>()->button(button)->click();
}

} // namespace

// Both windows over the real settings file in a temporary program directory.
class Windows
{
public:
    Windows()
    {
        // The application object outlives this class and keeps only a pointer to `prompts`, so the
        // destructor has to take both settings back.
        Application &application = *Application::instance();
        application.setProgramDirectory(directory.path());
        application.setPrompts(&prompts);
    }

    ~Windows()
    {
        // The windows go first, while the prompts, the settings and the directory that they use
        // still exist.
        m_windows.reset();
        Application &application = *Application::instance();
        application.setPrompts(nullptr);
        application.setProgramDirectory(QString());
    }

    void create()
    {
        // The old windows must be gone before the module state is reset and new ones are built;
        // assigning to m_windows alone would destroy them only after the new ones exist. The
        // directory and the settings object stay, so a second call acts like a restart of the
        // program. Pointers and references to the earlier windows are invalid from here on.
        m_windows.reset();
        ResetModuleState();
        m_windows = std::make_unique<ProgramWindows>(settings);
        form1 = &m_windows->form1();
        form2 = &m_windows->form2();
    }

    // The first stage of the start, and the interface texts it applies.
    void start()
    {
        // Calls the timer's handler directly instead of waiting for it. The texts are applied
        // later by way of tmr1, so the event loop has to run until that timer has stopped.
        form1->tmr2Timer();
        QTRY_VERIFY(!form1->tmr1->isActive());
    }

    QString settingsPath() const { return directory.filePath(u"SETTINGS.ini"_s); }
    QStringList promptTexts() const
    {
        QStringList texts;
        for (const RecordedPrompt &prompt : prompts.prompts)
            texts.append(prompt.text);
        return texts;
    }

    // Deleted with its contents when the test ends, so each Windows object begins without a
    // settings file.
    QTemporaryDir directory;
    ScriptedPrompts prompts;
    SettingsFile settings;
    TForm1 *form1 = nullptr;
    TForm2 *form2 = nullptr;

private:
    // Declared last, so it would be destroyed before the members above that the windows refer to,
    // even without the reset in the destructor.
    std::unique_ptr<ProgramWindows> m_windows;
};

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void firstStartStoresDesignLanguage();
    void writtenBeforeCancelledClose();
    void failedSaveClosesTheDialogWithTheProgram();
    void unreadSettingsSurviveTheClose();
    void enterClicksNoButton_data();
    void enterClicksNoButton();
    void languageBoxTakesNoLineBreaks_data();
    void languageBoxTakesNoLineBreaks();
    void colorBoxesActOnTheWindows();
    void colorBoxesKeepTheirSelections();
    void languagePickRetranslates_data();
    void languagePickRetranslates();
    void gridFontDialog();
    void formFontDialog();
    void saveButtonWritesAndCloses();
};

void TestSettingsDialog::firstStartStoresDesignLanguage()
{
    Windows windows;
    windows.create();
    windows.start();
    QVERIFY(windows.form1->close());
    // With no file to read, closing writes the design values. A font line holds the negative pixel
    // height next to the point size: 10 points at 96 dpi are 13.3 pixels, stored as -13, and 8
    // points are 10.7, stored as -11.
    QCOMPARE(readFile(windows.settingsPath()), "[Fonts]\n"
                                               "String_grid=-16777208|-13|Lucida Sans Unicode|0|96|10|nnnn\n"
                                               "Form=-16777208|-11|Tahoma|0|96|8|nnnn\n"
                                               "[Colors]\n"
                                               "String_grid_color_1=-16777200\n"
                                               "String_grid_color_2=-16777211\n"
                                               "Form_color=-16777201\n"
                                               "[APPLICATION_LANGUAGE]\n"
                                               "name=Select application language\n"_ba);

    // The second run reads the file just written. The design text comes back as the language name,
    // the interface keeps its own texts, and no prompt complains about a missing language file.
    windows.create();
    QCOMPARE(InterfaceLanguageName, DesignLanguageText);
    windows.start();
    QCOMPARE(Form2->cbb1->currentText(), DesignLanguageText);
    QCOMPARE(windows.form1->btn5->text(), u"Settings"_s);
    QCOMPARE(windows.form1->grp2->title(), u"Strings"_s);
    QVERIFY(windows.prompts.prompts.isEmpty());
}

void TestSettingsDialog::writtenBeforeCancelledClose()
{
    Windows windows;
    windows.create();
    windows.form1->show();
    // Marks the document as changed, which makes closing ask a question that can be cancelled.
    windows.form1->document().touch();
    windows.prompts.answers = {PromptAnswer::Cancel};
    QByteArray whileAsked;
    // Reads the file at the moment of the question. Finding the settings in it proves that they
    // are written before the user answers; the later comparison shows that cancelling writes
    // nothing further.
    windows.prompts.whilePrompting = [&](const RecordedPrompt &) { whileAsked = readFile(windows.settingsPath()); };

    QVERIFY(!windows.form1->close());
    QVERIFY(windows.form1->isVisible());
    QVERIFY(whileAsked.contains("name=Select application language\n"));
    QCOMPARE(readFile(windows.settingsPath()), whileAsked);
}

void TestSettingsDialog::failedSaveClosesTheDialogWithTheProgram()
{
    Windows windows;
    const QString programDirectory = windows.directory.path();
    // A directory under the file's name makes each attempt to write the file fail, whatever rights
    // the test runs with.
    QVERIFY(QDir(programDirectory).mkdir(u"SETTINGS.ini"_s));
    const QString failure =
        u"Application error: Unable to write to "_s + QDir::toNativeSeparators(programDirectory + u"/SETTINGS.ini"_s);
    windows.create();
    windows.start();
    // Reading is not disturbed by the directory; only writing reports it.
    QVERIFY(windows.prompts.prompts.isEmpty());

    // The save button reports the failure; the error handler then closes the main
    // window, whose close sequence reports it once more, and the dialog closes with it.
    windows.form1->show();
    bool leftOpen = false;
    whileModal(
        [&](QWidget &modal) {
            QCOMPARE(&modal, static_cast<QWidget *>(Form2));
            QTest::mouseClick(Form2->btn2, Qt::LeftButton);
            // Just one report so far: the main window does not close within the click but later,
            // from the event loop.
            QCOMPARE(windows.promptTexts(), QStringList{failure});
            // Time limit for the dialog to close by itself. If it is still open after two seconds,
            // that is noted and the dialog is rejected, so the test fails instead of hanging in
            // the modal loop.
            QTimer::singleShot(2000, Form2, [&leftOpen] {
                leftOpen = Form2->isVisible();
                Form2->reject();
            });
        },
        [&] { windows.form1->btn5Click(); });
    QVERIFY(!leftOpen);
    QVERIFY(!windows.form1->isVisible());
    QVERIFY(Form2->isHidden());
    QCOMPARE(windows.promptTexts(), (QStringList{failure, failure}));
}

void TestSettingsDialog::unreadSettingsSurviveTheClose()
{
    Windows windows;
    // Builds the complete file, with only the form colour and the language name variable, so that
    // whole files can be compared. The "x" in the first font line stands where an integer belongs
    // and stops the reading right at the start.
    const auto stored = [](const QByteArray &formColor, const QByteArray &name) {
        return "[Fonts]\nString_grid=255|-16|DejaVu Sans|x|96|12|nnnn\nForm=0|-13|DejaVu Serif|0|96|10|ynnn\n"
               "[Colors]\nString_grid_color_1=255\nString_grid_color_2=65280\nForm_color="_ba
               + formColor + "\n[APPLICATION_LANGUAGE]\nname=" + name + '\n';
    };
    writeFile(windows.settingsPath(), stored("255", "russian.lng"));
    windows.create();
    QCOMPARE(windows.promptTexts(), QStringList{u"Application error: 'x' is not a valid integer value"_s});
    windows.start();

    // What the user sets in the dialog is stored; what the reading never reached is kept.
    Form2->show();
    // The only change the user makes: clSkyBlue is red A6, green CA, blue F0. Colours are stored
    // with blue in the highest byte, so it is written as 0xF0CAA6, or 15780518.
    QTest::keyClicks(Form2->clrbx3, u"clSkyBlue"_s);
    Form2->close();
    QVERIFY(windows.form1->close());
    // The invalid "x", the fonts, the grid colours and the language name must come back byte for
    // byte, although none of them was taken over. Writing the values in memory instead would
    // replace them with design values.
    QCOMPARE(readFile(windows.settingsPath()), stored("15780518", "russian.lng"));

    // The file still holds the "x", so this run stops reading at the same place. A name typed by
    // the user replaces the stored one even so.
    windows.create();
    windows.start();
    Form2->show();
    Form2->cbb1->lineEdit()->selectAll();
    QTest::keyClicks(Form2->cbb1->lineEdit(), u"typed.lng"_s);
    QTest::mouseClick(Form2->btn2, Qt::LeftButton);
    QCOMPARE(readFile(windows.settingsPath()), stored("15780518", "typed.lng"));
}

void TestSettingsDialog::enterClicksNoButton_data()
{
    QTest::addColumn<QString>("control");

    QTest::newRow("Enter in the language box clicked a button") << u"cbb1"_s;
    QTest::newRow("Enter in a closed colour box clicked a button") << u"clrbx1"_s;
    QTest::newRow("Enter in the last colour box clicked a button") << u"clrbx3"_s;
}

void TestSettingsDialog::enterClicksNoButton()
{
    QFETCH(QString, control);

    Windows windows;
    windows.create();
    windows.start();
    Form2->show();
    Form2->activateWindow();
    // Without an active window there is no focus widget to send the key to.
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Form2->findChild<QWidget *>(control)->setFocus();

    // A font dialog that Enter opens is closed again, so that the test goes on to fail.
    QString opened;
    QTimer::singleShot(0, Form2, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != Form2) {
            opened = modal->windowTitle();
            modal->close();
        }
    });
    // Sent to whichever widget really holds the focus, as a key from the keyboard would be. If
    // Enter opened a modal dialog, this call would block until the timer above closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // When no dialog opened, the timer has yet to fire; this lets it run before `opened` is
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(opened, QString());
    QVERIFY(Form2->isVisible());
    // QDialog passes Enter on to its default button, so no button may be one, not even while the
    // focus is elsewhere.
    for (const QPushButton *button : Form2->findChildren<QPushButton *>())
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
}

void TestSettingsDialog::languageBoxTakesNoLineBreaks_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("pasted line breaks stored") << u"paste"_s;
    // As a drop or an input method puts its text in.
    QTest::newRow("inserted line breaks stored") << u"insert"_s;
    QTest::newRow("line breaks set from the program stored") << u"set"_s;
}

void TestSettingsDialog::languageBoxTakesNoLineBreaks()
{
    QFETCH(QString, way);

    Windows windows;
    windows.create();
    windows.start();
    // Stored as it is, this would end the name's line and begin a second [Fonts] section that sets
    // another grid font at the next start.
    const QString text = u"a.lng\r\n[Fonts]\nString_grid=0|-8|Evil|0|96|6|nnnn\r"_s;
    QLineEdit &edit = *Form2->cbb1->lineEdit();
    edit.clear();
    if (way == u"paste") {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == u"insert") {
        edit.insert(text);
    } else {
        Form2->cbb1->setEditText(text);
    }
    // CR and LF are dropped, not replaced by spaces, and the rest of the text is kept.
    QCOMPARE(Form2->cbb1->currentText(), u"a.lng[Fonts]String_grid=0|-8|Evil|0|96|6|nnnn"_s);

    QVERIFY(windows.form1->close());
    const QByteArray written = readFile(windows.settingsPath());
    QVERIFY(written.endsWith("\n[APPLICATION_LANGUAGE]\nname=a.lng[Fonts]String_grid=0|-8|Evil|0|96|6|nnnn\n"));
    // One is the real section heading and the other is part of the name's value, on the same line.
    QCOMPARE(written.count("[Fonts]"), 2);
}

void TestSettingsDialog::colorBoxesActOnTheWindows()
{
    Windows windows;
    windows.create();
    windows.start();
    TForm1 &form1 = *windows.form1;
    Form2->show();

    // Only a choice of the user runs a change handler.
    Form2->clrbx3->setSelected(ColorValue(0x0000FF));
    QCOMPARE(form1.palette().color(QPalette::Window), systemColor(SystemColor::BtnFace));

    const QColor moneyGreen(0xC0, 0xDC, 0xC0);
    QTest::keyClicks(Form2->clrbx3, u"clMoneyGreen"_s);
    QCOMPARE(Form2->clrbx3->currentText(), u"clMoneyGreen"_s);
    // The form colour reaches both windows and the group boxes inside them at once, without a save
    // or a close of the dialog.
    QCOMPARE(form1.palette().color(QPalette::Window), moneyGreen);
    QCOMPARE(form1.grp3->palette().color(QPalette::Window), moneyGreen);
    QCOMPARE(Form2->palette().color(QPalette::Window), moneyGreen);
    QCOMPARE(Form2->grp1->palette().color(QPalette::Window), moneyGreen);

    // clrbx1 sets the colour of the grid's fixed cells, and clrbx2 that of its other cells.
    QTest::keyClicks(Form2->clrbx1, u"clHighlight"_s);
    QCOMPARE(form1.tntstrngrd1->fixedColor(), systemColor(SystemColor::Highlight));
    QTest::keyClicks(Form2->clrbx2, u"clCream"_s);
    QCOMPARE(form1.tntstrngrd1->color(), QColor(0xFF, 0xFB, 0xF0));

    // Closing the dialog does not undo the choice.
    Form2->close();
    QCOMPARE(form1.palette().color(QPalette::Window), moneyGreen);
    QVERIFY(form1.close());
    const QByteArray written = readFile(windows.settingsPath());
    // System colours are stored as negative numbers, here -16777216 + 13 for the highlight colour.
    // Plain colours have blue in the highest byte: clCream, FF FB F0 in red, green, blue, becomes
    // 0xF0FBFF, or 15793151.
    QVERIFY(written.contains("String_grid_color_1=-16777203\n"));
    QVERIFY(written.contains("String_grid_color_2=15793151\n"));
    QVERIFY(written.contains("Form_color=12639424\n"));
}

void TestSettingsDialog::colorBoxesKeepTheirSelections()
{
    Windows windows;
    // 255 is pure red for all three colours, yet the boxes open with their design selections: they
    // do not follow the stored colours.
    writeFile(windows.settingsPath(), "[Colors]\nString_grid_color_1=255\nString_grid_color_2=255\nForm_color=255\n");
    windows.create();
    windows.start();
    QCOMPARE(Form2->clrbx1->currentText(), u"clBtnShadow"_s);
    QCOMPARE(Form2->clrbx2->currentText(), u"clWindow"_s);
    QCOMPARE(Form2->clrbx3->currentText(), u"clBtnFace"_s);

    whileModal(
        [](QWidget &modal) {
            QCOMPARE(&modal, static_cast<QWidget *>(Form2));
            QTest::keyClicks(Form2->clrbx1, u"clRed"_s);
            Form2->close();
        },
        [&] { windows.form1->btn5Click(); });

    QStringList shown;
    whileModal(
        [&](QWidget &) {
            shown = {Form2->clrbx1->currentText(), Form2->clrbx2->currentText(), Form2->clrbx3->currentText()};
            Form2->close();
        },
        [&] { windows.form1->btn5Click(); });
    // The box keeps the user's last choice from one opening to the next, and the two untouched
    // boxes still show their design selections.
    QCOMPARE(shown, (QStringList{u"clRed"_s, u"clWindow"_s, u"clBtnFace"_s}));
}

void TestSettingsDialog::languagePickRetranslates_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("name chosen with the arrow key not applied") << false;
    QTest::newRow("completed name not applied") << true;
}

void TestSettingsDialog::languagePickRetranslates()
{
    QFETCH(bool, typed);

    Windows windows;
    // Written before create(), so that the name can be listed in the language box. The keys are
    // not the widget names of the dialog: GRP6 sets the title of its grp2, BTN9 the text of its
    // btn2, and BTN5 both the main window's button and the dialog's title.
    writeFile(windows.directory.filePath(u"russian.lng"_s),
              "[LANGUAGE]\nBTN5=Nastroiki\nGRP2=Stroki\nGRP6=Tsveta\nBTN9=Sohranit\n");
    windows.create();
    windows.start();
    TForm1 &form1 = *windows.form1;
    Form2->show();
    QCOMPARE(Form2->windowTitle(), u"Settings"_s);

    if (typed) {
        // The line edit completes only while it has the focus.
        Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        Form2->cbb1->setFocus();
        Form2->cbb1->lineEdit()->selectAll();
        QTest::keyClicks(Form2->cbb1->lineEdit(), u"RUS"_s);
        // A pick only starts tmr1, and the texts follow later. The completed name may need the
        // event loop first, whereas the arrow key has started the timer by the time keyClick
        // returns.
        QTRY_VERIFY(form1.tmr1->isActive());
        // The name takes the listed name's letter case with its completed part selected.
        QCOMPARE(Form2->cbb1->currentText(), u"russian.lng"_s);
        QCOMPARE(Form2->cbb1->lineEdit()->selectedText(), u"sian.lng"_s);
    } else {
        QTest::keyClick(Form2->cbb1, Qt::Key_Down);
        QVERIFY(form1.tmr1->isActive());
    }
    QTRY_COMPARE(form1.btn5->text(), u"Nastroiki"_s);
    QCOMPARE(form1.grp2->title(), u"Stroki"_s);
    QCOMPARE(Form2->grp2->title(), u"Tsveta"_s);
    QCOMPARE(Form2->btn2->text(), u"Sohranit"_s);
    QCOMPARE(Form2->windowTitle(), u"Nastroiki"_s);
    QVERIFY(Form2->isVisible());
}

void TestSettingsDialog::gridFontDialog()
{
    Windows windows;
    windows.create();
    windows.start();
    StringGrid &grid = *windows.form1->tntstrngrd1;
    Form2->show();

    QFont appliedFont;
    QColor appliedColor;
    whileModal(
        [&](QWidget &modal) {
            chooseFont(modal, chosenFont(u"DejaVu Sans Mono"_s, 14), u"Red"_s, QDialogButtonBox::Apply);
            // Recorded while the dialog is still open, which shows that Apply acts at once. The
            // comparison after the dialog proves that rejecting it does not bring the old font
            // back.
            appliedFont = grid.font();
            appliedColor = grid.palette().color(QPalette::Active, QPalette::Text);
            dynamic_cast<QDialog &>(modal).reject();
        },
        [&] { Form2->btn1Click(); });
    QCOMPARE(appliedFont.family(), u"DejaVu Sans Mono"_s);
    // 14 points at 96 dpi are 18.7 pixels, rounded to 19.
    QCOMPARE(appliedFont.pixelSize(), 19);
    QVERIFY(appliedFont.bold() && appliedFont.underline() && !appliedFont.italic() && !appliedFont.strikeOut());
    QCOMPARE(appliedColor, QColor(Qt::red));
    QCOMPARE(grid.font(), appliedFont);

    // OK applies as well, and the next opening starts from the font confirmed.
    whileModal(
        [&](QWidget &modal) { chooseFont(modal, chosenFont(u"DejaVu Serif"_s, 9), u"Navy"_s, QDialogButtonBox::Ok); },
        [&] { Form2->btn1Click(); });
    QCOMPARE(grid.font().family(), u"DejaVu Serif"_s);
    QCOMPARE(grid.font().pixelSize(), 12);
    QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0x80));
    QString startFamily;
    whileModal(
        [&](QWidget &modal) {
            startFamily = dynamic_cast<QFontDialog &>(modal).currentFont().family();
            dynamic_cast<QDialog &>(modal).reject();
        },
        [&] { Form2->btn1Click(); });
    QCOMPARE(startFamily, u"DejaVu Serif"_s);

    QVERIFY(windows.form1->close());
    // Navy has only blue, 0x80, which lands in the highest byte as 0x800000, or 8388608. The 9
    // points are exactly 12 pixels, hence -12, and the flags read bold, italic, underline,
    // strikeout.
    QVERIFY(readFile(windows.settingsPath()).contains("String_grid=8388608|-12|DejaVu Serif|0|96|9|ynyn\n"));
}

void TestSettingsDialog::formFontDialog()
{
    Windows windows;
    windows.create();
    windows.start();
    TForm1 &form1 = *windows.form1;
    // Taken before the change: these controls have looks of their own that the form font must not
    // touch.
    const QFont gridFont = form1.tntstrngrd1->font();
    const QFont feedbackFont = form1.lbl3->font();
    const QFont donationFont = form1.lbl4->font();
    const QFont searchFont = form1.tntdt1->font();
    const QFont dialogLabelFont = Form2->lbl3->font();
    const QColor donationColor = form1.lbl4->palette().color(QPalette::WindowText);
    const QColor gridTextColor = form1.tntstrngrd1->palette().color(QPalette::Text);
    Form2->show();

    whileModal(
        [&](QWidget &modal) {
            chooseFont(modal, chosenFont(u"DejaVu Serif"_s, 10), u"Green"_s, QDialogButtonBox::Apply);
            dynamic_cast<QDialog &>(modal).reject();
        },
        [&] { Form2->btn3Click(); });

    // Controls of both windows that follow the form font. The 10 points chosen are 13.3 pixels,
    // rounded to 13.
    for (QWidget *control :
         std::initializer_list<QWidget *>{&form1, form1.btn1, form1.grp3, form1.tntlbl1, form1.edt1, form1.btn5, Form2,
                                          Form2->btn1, Form2->lbl1, Form2->cbb1}) {
        QCOMPARE(control->font().family(), u"DejaVu Serif"_s);
        QCOMPARE(control->font().pixelSize(), 13);
        QVERIFY(control->font().bold() && control->font().underline());
    }
    QCOMPARE(form1.tntlbl1->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    QCOMPARE(Form2->lbl1->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));

    // The form's text colour must stay out of these controls too, so the grid and lbl4 are checked
    // for their colour as well as their font.
    QCOMPARE(form1.tntstrngrd1->font(), gridFont);
    QCOMPARE(form1.tntstrngrd1->palette().color(QPalette::Text), gridTextColor);
    QCOMPARE(form1.lbl3->font(), feedbackFont);
    QCOMPARE(form1.lbl4->font(), donationFont);
    QCOMPARE(form1.lbl4->palette().color(QPalette::WindowText), donationColor);
    QCOMPARE(form1.tntdt1->font(), searchFont);
    QCOMPARE(Form2->lbl3->font(), dialogLabelFont);
    QCOMPARE(Form2->lbl3->font().family(), u"MS Sans Serif"_s);
}

void TestSettingsDialog::saveButtonWritesAndCloses()
{
    Windows windows;
    windows.create();
    windows.start();
    Form2->show();
    QTest::keyClicks(Form2->clrbx3, u"clSkyBlue"_s);
    // Set from the program and not typed: the save takes the text the box shows, however it got
    // there.
    Form2->cbb1->setEditText(u"typed.lng"_s);
    QTest::mouseClick(Form2->btn2, Qt::LeftButton);
    QVERIFY(!Form2->isVisible());
    // Read while the main window is still open, so it is the button that wrote the file and not
    // the program's close.
    const QByteArray written = readFile(windows.settingsPath());
    QVERIFY(written.contains("Form_color=15780518\n"));
    QVERIFY(written.endsWith("name=typed.lng\n"));
}

KORVEX_TEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
