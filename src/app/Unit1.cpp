#include "Unit1.h"

#include "AnsiText.h"
#include "Application.h"
#include "ComboItems.h"
#include "ControlCaption.h"
#include "ControlLook.h"
#include "DesignFonts.h"
#include "FindReplaceDialog.h"
#include "InterfaceTexts.h"
#include "ListFiles.h"
#include "ProgramFolders.h"
#include "QtTranslation.h"
#include "RuntimeErrors.h"
#include "ScrambleText.h"
#include "ScreenPlacement.h"
#include "SystemColors.h"
#include "Unit2.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

qint32 ItemCount = 0;
bool Modified = false;
QString OpenedFileName;
QString InterfaceLanguageName;
QString STR1, STR2, STR3, STR4, STR5, STR6, STR7, STR8, STR9, STR10, STR11, STR12, STR13, STR14, STR15;

namespace {

// The caption shown once the start is done, held scrambled with the decimal text of
// the window's Tag so that it does not stand in the executable as plain text.
constexpr char ScrambledCaption[] = {
    '\x82', '\x82', '\x8B', '\x87', '\x77', '\x8C', '\x57', '\xA9', '\x6A', '\x5F', '\x62', '\x54', '\x64', '\x53',
    '\xA6', '\xA0', '\x94', '\x9D', '\xA3', '\x98', '\x59', '\x9D', '\x93', '\xA2', '\x9E', '\xA8', '\x9A', '\x98',
    '\x97', '\x54', '\xA7', '\x94', '\x9C', '\x9C', '\x52', '\x99', '\x9B', '\x9C', '\xAD', '\xA0', '\xA4',
};

constexpr int TimerInterval = 100;

} // namespace

const std::array<QString *, 15> MessageTexts = {&STR1, &STR2,  &STR3,  &STR4,  &STR5,  &STR6,  &STR7, &STR8,
                                                &STR9, &STR10, &STR11, &STR12, &STR13, &STR14, &STR15};

QString *MessageText(QLatin1StringView key)
{
    const int number = QString(key).mid(3).toInt();
    return number >= 1 && number <= int(MessageTexts.size()) ? MessageTexts[static_cast<size_t>(number - 1)] : nullptr;
}

void ResetModuleState()
{
    ItemCount = 0;
    Modified = false;
    OpenedFileName.clear();
    InterfaceLanguageName.clear();
    for (QString *text : MessageTexts)
        text->clear();
    ShowEditorTexts({});
    UseQtTranslation({});
}

TForm1::TForm1(SettingsStore &settings, QWidget *parent)
    : QWidget(parent), tmr1(new QTimer(this)), tmr2(new QTimer(this)), m_settings(settings)
{
    setupUi(this);
    m_caption = windowTitle();
    m_document = std::make_unique<LanguageDocument>(tntstrngrd1->table());
    m_journal = std::make_unique<DocumentJournal>(*m_document);
    m_aids = std::make_unique<TranslationAids>(*tntstrngrd1, *m_document);
    m_windowMemory = std::make_unique<WindowMemory>(*m_document, *m_aids);
    CreateGridActions();
    CreateFindActions();
    CreateMemoryActions();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    applyDesignPixelSizes(*this);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, systemColor(SystemColor::BtnFace));
    setPalette(colors);

    tmr1->setInterval(TimerInterval);
    tmr2->setInterval(TimerInterval);
    connect(tmr1, &QTimer::timeout, this, &TForm1::tmr1Timer);
    connect(tmr2, &QTimer::timeout, this, &TForm1::tmr2Timer);
    connect(btn1, &QPushButton::clicked, this, &TForm1::btn1Click);
    connect(cbb1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::cbb1Change);
    connect(cbb1, &QComboBox::activated, this, &TForm1::cbb1Change);
    connect(btn2, &QPushButton::clicked, this, &TForm1::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TForm1::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TForm1::btn4Click);
    connect(tntstrngrd1, &StringGrid::keyPress, this, &TForm1::tntstrngrd1KeyPress);
    connect(tntstrngrd1, &StringGrid::insertText, this, &TForm1::tntstrngrd1InsertText);
    connect(tntstrngrd1, &StringGrid::lineBreakKey, this, &TForm1::tntstrngrd1LineBreakKey);
    tntstrngrd1->setEditHandler([this](int ACol, int ARow, const QString &Value, TextEditKind Kind) {
        tntstrngrd1SetEditText(ACol, ARow, Value, Kind);
    });
    connect(tntstrngrd1->selectionModel(), &QItemSelectionModel::currentChanged, m_document.get(),
            &LanguageDocument::endTypingStep);
    connect(m_document.get(), &LanguageDocument::changed, this, &TForm1::ShowDocumentState);
    connect(m_document.get(), &LanguageDocument::opened, this, [this] { m_cleanTitle = m_document->openedName(); });
    connect(m_document.get(), &LanguageDocument::stepShown, this, &TForm1::ShowStep);
    connect(m_journal.get(), &DocumentJournal::failed, this, &TForm1::ShowMessageDialog);
    connect(btn5, &QPushButton::clicked, this, &TForm1::btn5Click);
    connect(lbl3, &ClickableLabel::clicked, this, &TForm1::lbl3Click);
    tntdt1->installEventFilter(this);
    connect(tntdt1, &QLineEdit::textChanged, this, &TForm1::tntdt1Change);
    connect(btn6, &QPushButton::clicked, this, &TForm1::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &TForm1::btn7Click);
    connect(tntstrngrd1, &StringGrid::drawCell, this, &TForm1::tntstrngrd1DrawCell);
    connect(tntstrngrd1, &StringGrid::contextMenu, this, &TForm1::tntstrngrd1ContextPopup);

    FormCreate();
}

TForm1::~TForm1()
{
    Application::instance()->setOnException({});
}

void TForm1::FormCreate()
{
    Application::instance()->setOnException(
        [this](QObject *sender, const std::exception &error) { MyException(sender, error); });
    // These keep their own fonts whatever font the settings give the window.
    for (QWidget *control : std::initializer_list<QWidget *>{lbl3, lbl4, tntdt1})
        keepOwnFont(*control);
    // The window is still being made and the settings dialog does not exist yet, so a
    // failed reading cannot run the close sequence: it is reported, and the program
    // goes on with what was read and the design values for the rest.
    try {
        m_settings.read(settingsTargets());
    } catch (const std::exception &error) {
        ShowApplicationError(error);
    }
    m_editorSettings = m_settings.readEditorSettings();
    m_aids->setShowRoomLeft(m_editorSettings.showRoomLeft);
    m_windowMemory->setSources(m_settings.readMemorySettings().sources);
    m_cleanTitle = ApplicationTitle.toString();
    ShowDocumentState();
}

void TForm1::ShowDocumentState()
{
    Modified = m_document->isModified();
    OpenedFileName = m_document->openedName();
    // Until a language has been opened, the "* " goes before the name in the language box.
    const QString name = OpenedFileName.isEmpty() ? cbb1->currentText() : OpenedFileName;
    Application::instance()->setTitle(Modified ? QStringLiteral("* ") + name : m_cleanTitle);
    ShowWindowTitle();
    const QUndoStack &history = m_document->history();
    actUndo->setEnabled(history.canUndo());
    actUndo->setText(history.canUndo() ? EditorString(EditorText::UndoStep).arg(history.undoText())
                                       : EditorString(EditorText::Undo));
    actRedo->setEnabled(history.canRedo());
    actRedo->setText(history.canRedo() ? EditorString(EditorText::RedoStep).arg(history.redoText())
                                       : EditorString(EditorText::Redo));
}

SettingsTargets TForm1::settingsTargets()
{
    return {*this, *tntstrngrd1, InterfaceLanguageName, Form2 ? Form2->cbb1 : nullptr};
}

SettingsStore &TForm1::settingsStore()
{
    return m_settings;
}

const QAbstractButton &TForm1::settingsButton() const
{
    return *btn5;
}

QTimer &TForm1::interfaceTextsTimer()
{
    return *tmr1;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tntdt1 && event->type() == QEvent::MouseButtonPress)
        tntdt1MouseDown();
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    centreOnScreen(*this);
    tmr2->start();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Refused until the question has been answered: a handler that fails in between
    // leaves the window open.
    event->ignore();
    bool CanClose = true;
    FormCloseQuery(CanClose);
    event->setAccepted(CanClose);
    // The settings dialog may be open, modally, when an error in it closes the
    // program; it must not stay behind the main window.
    if (CanClose && Form2)
        Form2->close();
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    // An unwritable settings file must not keep the program from closing: the error
    // is shown once and the close goes on.
    try {
        m_settings.write(CurrentSettings(settingsTargets()));
    } catch (const std::exception &error) {
        ShowApplicationError(error);
    }
    CanClose = AskToSaveChanges();
}

void TForm1::ShowMessageDialog(const QString &text)
{
    Application &application = *Application::instance();
    application.prompts().messageBox(nullptr, application.title(), text, PromptIcon::None, PromptButtons::Ok);
}

void TForm1::ShowApplicationError(const std::exception &E)
{
    ShowMessageDialog(QStringLiteral("Application error: ") + ExceptionMessage(E));
}

void TForm1::MyException(QObject *, const std::exception &E)
{
    ShowApplicationError(E);
    // Queued: an error raised inside a close request (a failed save after Yes) asks
    // for a fresh close once that request has been refused.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::tmr2Timer()
{
    QStringList names;
    for (const QString &folder : InterfaceLanguageFolders())
        ListFiles(folder, QStringLiteral("*.lng"), names);
    // A name that several folders hold is listed once: the first folder's file is read.
    names.removeDuplicates();
    appendItems(*Form2->cbb1, names);
    if (InterfaceLanguageName != u"default" && !InterfaceLanguageName.isEmpty())
        Form2->cbb1->setCurrentText(InterfaceLanguageName);
    tmr2->stop();
    tmr1->start();
    QByteArray caption(ScrambledCaption, sizeof ScrambledCaption);
    ScrambleText(caption, QByteArray::number(Tag), true);
    m_caption = fromAnsi(caption);
    ShowWindowTitle();
}

void TForm1::ShowWindowTitle()
{
    setWindowTitle(m_document->languageShown().isEmpty()
                       ? m_caption
                       : Application::instance()->title() + QStringLiteral(" \u2014 ") + m_caption);
}

void TForm1::tmr1Timer()
{
    const QString language = Form2->cbb1->currentText();
    const QString folder = InterfaceLanguageFolder(language);
    const InterfaceTexts texts = ReadInterfaceLanguage(folder, language);

    for (int index = 0; index < InterfaceTextCount; ++index) {
        const InterfaceTextDefinition &text = InterfaceTextDefinitions[static_cast<size_t>(index)];
        switch (text.place) {
        case TextPlace::MainWindow:
            SetCaption(*findChild<QWidget *>(text.control), texts[index]);
            break;
        case TextPlace::SettingsDialog:
            SetCaption(*Form2->findChild<QWidget *>(text.control), texts[index]);
            break;
        case TextPlace::Message:
            *MessageText(text.key) = texts[index];
            break;
        }
    }

    // The button ends its caption with the carriage return that it inserts.
    btn4->setText(btn4->text() + QStringLiteral(" -> \r"));
    Form2->setWindowTitle(btn5->text());
    ApplyEditorTexts(ReadEditorLanguage(folder, language));
    tmr1->stop();
}

void TForm1::btn5Click()
{
    Form2->exec();
}

void TForm1::lbl3Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + FeedbackAddress.toString()));
}
