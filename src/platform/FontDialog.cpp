#include "FontDialog.h"

#include "ColorBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

QFont dialogFont(const FontValue &value)
{
    QFont font = value.toQFont();
    font.setPointSize(qMax(1, value.size()));
    return font;
}

// Qt's dialog has underline and strikeout in its effects group; the colour joins them.
ColorBox &addColorBox(QFontDialog &dialog)
{
    auto *effects = qobject_cast<QGroupBox *>(dialog.findChild<QCheckBox *>()->parentWidget());
    auto *colors = new ColorBox(effects, ColorBox::ColorList::FontColors);
    colors->setObjectName(QStringLiteral("colorBox"));
    auto *label = new QLabel(QFontDialog::tr("&Color"), effects);
    label->setBuddy(colors);
    effects->layout()->addWidget(label);
    effects->layout()->addWidget(colors);
    return *colors;
}

} // namespace

FontDialog::FontDialog(const FontValue &font, QWidget *owner) : QObject(owner), m_font(font), m_owner(owner) {}

bool FontDialog::execute()
{
    QFontDialog dialog(m_owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(dialogFont(m_font));
    ColorBox &colors = addColorBox(dialog);
    colors.setSelected(ColorValue::plain(m_font.color().toQColor()));

    QPushButton *apply = dialog.findChild<QDialogButtonBox *>()->addButton(QDialogButtonBox::Apply);
    connect(apply, &QPushButton::clicked, this, [&] {
        m_font = chosenFont(dialog, colors);
        emit applied();
    });

    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_font = chosenFont(dialog, colors);
    return true;
}

FontValue FontDialog::chosenFont(const QFontDialog &dialog, const ColorBox &colors) const
{
    const QFont chosen = dialog.currentFont();
    FontValue font = m_font;
    font.setName(chosen.family());
    font.setPixelsPerInch(screenPixelsPerInch());
    font.setHeight(static_cast<qint32>(-std::round(chosen.pointSizeF() * font.pixelsPerInch() / 72)));
    FontStyles style;
    style.setFlag(FontStyle::Bold, chosen.bold());
    style.setFlag(FontStyle::Italic, chosen.italic());
    style.setFlag(FontStyle::Underline, chosen.underline());
    style.setFlag(FontStyle::StrikeOut, chosen.strikeOut());
    font.setStyle(style);
    if (colors.currentIndex() >= 0)
        font.setColor(colors.selected());
    return font;
}
