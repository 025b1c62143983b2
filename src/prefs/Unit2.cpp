#include "Unit2.h"

#include "ControlLook.h"
#include "FontDialog.h"
#include "ScreenPlacement.h"
#include "SettingsDialogHost.h"
#include "StringGrid.h"

#include <QCompleter>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

TForm2 *Form2 = nullptr;

namespace {

// The language box holds one file name, stored as one line of the settings file:
// a line break pasted, dropped or set into it is left out.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        const QStringView beforeCursor = QStringView(input).left(position);
        position -= static_cast<int>(beforeCursor.count(u'\r') + beforeCursor.count(u'\n'));
        input.remove(u'\r');
        input.remove(u'\n');
        return Acceptable;
    }
};

FontDialog *fontDialog(const QString &name, ColorValue color, QWidget *owner)
{
    FontValue font;
    font.setName(name);
    font.setHeight(-11);
    font.setColor(color);
    return new FontDialog(font, owner);
}

} // namespace

TForm2::TForm2(SettingsDialogHost &host, QWidget *parent)
    : QDialog(parent), dlgFont1(fontDialog(QStringLiteral("Lucida Sans Unicode"), ColorValue(0), this)),
      dlgFont2(fontDialog(QStringLiteral("Tahoma"), ColorValue::system(SystemColor::WindowText), this)), m_host(host)
{
    setupUi(this);
    setFixedSize(size());
    setControlFont(*this, FontValue());
    setControlColor(*this, ColorValue::system(SystemColor::BtnFace));
    keepOwnFont(*lbl3);
    // Enter in the language box or in a colour box is no click of a button.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    cbb1->setValidator(new OneLineValidator(cbb1));

    clrbx1->setSelected(ColorValue::system(SystemColor::BtnShadow));
    clrbx2->setSelected(ColorValue::system(SystemColor::Window));
    clrbx3->setSelected(ColorValue::system(SystemColor::BtnFace));

    connect(clrbx1, &ColorBox::changed, this, &TForm2::clrbx1Change);
    connect(clrbx2, &ColorBox::changed, this, &TForm2::clrbx2Change);
    connect(clrbx3, &ColorBox::changed, this, &TForm2::clrbx3Change);
    connect(btn1, &QPushButton::clicked, this, &TForm2::btn1Click);
    connect(btn3, &QPushButton::clicked, this, &TForm2::btn3Click);
    connect(btn2, &QPushButton::clicked, this, &TForm2::btn2Click);
    connect(dlgFont1, &FontDialog::applied, this, &TForm2::dlgFont1Apply);
    connect(dlgFont2, &FontDialog::applied, this, &TForm2::dlgFont2Apply);
    connect(cbb1, &QComboBox::activated, this, &TForm2::cbb1Select);
    connect(cbb1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { m_host.settingsStore().setByUser(Setting::InterfaceLanguage); });
    // Completing a typed name selects it, but only once the completion has put its
    // text in place: selecting at once would undo the completed part.
    connect(cbb1->completer(), qOverload<const QString &>(&QCompleter::highlighted), this,
            [this](const QString &name) { QTimer::singleShot(0, this, [this, name] { selectCompletedName(name); }); });
}

void TForm2::selectCompletedName(const QString &name)
{
    const int index = cbb1->findText(name);
    if (index < 0)
        return;
    // The completion keeps the letters as typed; the name takes the listed spelling,
    // with the completed part still selected so that typing on replaces it.
    QLineEdit &edit = *cbb1->lineEdit();
    const int typed = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const bool another = index != cbb1->currentIndex();
    if (another)
        cbb1->setCurrentIndex(index);
    edit.setText(name);
    edit.setSelection(name.size(), typed - name.size());
    if (another)
        cbb1Select();
}

void TForm2::clrbx1Change()
{
    setFixedColor(m_host.settingsTargets().grid, clrbx1->selected());
    m_host.settingsStore().setByUser(Setting::FixedColor);
}

void TForm2::clrbx2Change()
{
    setControlColor(m_host.settingsTargets().grid, clrbx2->selected());
    m_host.settingsStore().setByUser(Setting::GridColor);
}

void TForm2::clrbx3Change()
{
    setControlColor(m_host.settingsTargets().form, clrbx3->selected());
    setControlColor(*this, clrbx3->selected());
    m_host.settingsStore().setByUser(Setting::FormColor);
}

// Confirming a font with OK applies it as Apply does.
void TForm2::btn1Click()
{
    if (dlgFont1->execute())
        dlgFont1Apply();
}

void TForm2::dlgFont1Apply()
{
    setControlFont(m_host.settingsTargets().grid, dlgFont1->font());
    m_host.settingsStore().setByUser(Setting::GridFont);
}

void TForm2::btn3Click()
{
    if (dlgFont2->execute())
        dlgFont2Apply();
}

void TForm2::dlgFont2Apply()
{
    setControlFont(m_host.settingsTargets().form, dlgFont2->font());
    setControlFont(*this, dlgFont2->font());
    m_host.settingsStore().setByUser(Setting::FormFont);
}

void TForm2::cbb1Select()
{
    m_host.settingsStore().setByUser(Setting::InterfaceLanguage);
    m_host.interfaceTextsTimer().start();
}

void TForm2::btn2Click()
{
    m_host.settingsStore().write(CurrentSettings(m_host.settingsTargets()));
    close();
}

void TForm2::FormShow()
{
    setWindowTitle(m_host.settingsButton().text());
}

void TForm2::showEvent(QShowEvent *event)
{
    centreOnScreen(*this);
    FormShow();
    QDialog::showEvent(event);
}
