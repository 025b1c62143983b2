/*
 * Fills a combo box with named colours, each shown with a swatch and carrying its numeric value as
 * item data. That value, not the name or the row, links the list to selected() and setSelected().
 * The chosen list decides how many rows of the one colour table are used and whether names keep
 * their prefix.
 */
#include "ColorBox.h"

#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

namespace {

constexpr int ItemHeight = 16;
// 14 pixels, which leaves one free above and below in a row of 16.
constexpr int SwatchSize = ItemHeight - 2;

struct NamedColor
{
    const char16_t *name;
    ColorValue color;
};

// The shorter lists take this many entries from the front of the table, so the first 16 must stay
// in place.
constexpr int StandardColorCount = 16;

constexpr ColorValue system(SystemColor color)
{
    return ColorValue::system(color);
}

// Plain values hold blue in the high byte and red in the low one: clRed is 0x0000FF and clBlue
// 0xFF0000. The array size must match the number of entries, as a missing one would leave a null
// name.
constexpr std::array<NamedColor, 50> Colors = {{
    {u"clBlack", ColorValue(0x000000)},
    {u"clMaroon", ColorValue(0x000080)},
    {u"clGreen", ColorValue(0x008000)},
    {u"clOlive", ColorValue(0x008080)},
    {u"clNavy", ColorValue(0x800000)},
    {u"clPurple", ColorValue(0x800080)},
    {u"clTeal", ColorValue(0x808000)},
    {u"clGray", ColorValue(0x808080)},
    {u"clSilver", ColorValue(0xC0C0C0)},
    {u"clRed", ColorValue(0x0000FF)},
    {u"clLime", ColorValue(0x00FF00)},
    {u"clYellow", ColorValue(0x00FFFF)},
    {u"clBlue", ColorValue(0xFF0000)},
    {u"clFuchsia", ColorValue(0xFF00FF)},
    {u"clAqua", ColorValue(0xFFFF00)},
    {u"clWhite", ColorValue(0xFFFFFF)},
    {u"clMoneyGreen", ColorValue(0xC0DCC0)},
    {u"clSkyBlue", ColorValue(0xF0CAA6)},
    {u"clCream", ColorValue(0xF0FBFF)},
    {u"clMedGray", ColorValue(0xA4A0A0)},
    {u"clScrollBar", system(SystemColor::ScrollBar)},
    {u"clBackground", system(SystemColor::Background)},
    {u"clActiveCaption", system(SystemColor::ActiveCaption)},
    {u"clInactiveCaption", system(SystemColor::InactiveCaption)},
    {u"clMenu", system(SystemColor::Menu)},
    {u"clWindow", system(SystemColor::Window)},
    {u"clWindowFrame", system(SystemColor::WindowFrame)},
    {u"clMenuText", system(SystemColor::MenuText)},
    {u"clWindowText", system(SystemColor::WindowText)},
    {u"clCaptionText", system(SystemColor::CaptionText)},
    {u"clActiveBorder", system(SystemColor::ActiveBorder)},
    {u"clInactiveBorder", system(SystemColor::InactiveBorder)},
    {u"clAppWorkSpace", system(SystemColor::AppWorkSpace)},
    {u"clHighlight", system(SystemColor::Highlight)},
    {u"clHighlightText", system(SystemColor::HighlightText)},
    {u"clBtnFace", system(SystemColor::BtnFace)},
    {u"clBtnShadow", system(SystemColor::BtnShadow)},
    {u"clGrayText", system(SystemColor::GrayText)},
    {u"clBtnText", system(SystemColor::BtnText)},
    {u"clInactiveCaptionText", system(SystemColor::InactiveCaptionText)},
    {u"clBtnHighlight", system(SystemColor::BtnHighlight)},
    {u"cl3DDkShadow", system(SystemColor::DkShadow3D)},
    {u"cl3DLight", system(SystemColor::Light3D)},
    {u"clInfoText", system(SystemColor::InfoText)},
    {u"clInfoBk", system(SystemColor::InfoBk)},
    {u"clHotLight", system(SystemColor::HotLight)},
    {u"clGradientActiveCaption", system(SystemColor::GradientActiveCaption)},
    {u"clGradientInactiveCaption", system(SystemColor::GradientInactiveCaption)},
    {u"clMenuHighlight", system(SystemColor::MenuHighlight)},
    {u"clMenuBar", system(SystemColor::MenuBar)},
}};

QIcon swatch(ColorValue color)
{
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(color.toQColor());
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel larger than the size given, so 13 by 13 outlines
    // exactly the 14 by 14 pixmap.
    painter.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    return QIcon(pixmap);
}

class ItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the height is fixed; the width still follows the text and icon.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }
};

} // namespace

ColorBox::ColorBox(QWidget *parent, ColorList list) : QComboBox(parent)
{
    setItemDelegate(new ItemDelegate(this));
    setIconSize(QSize(SwatchSize, SwatchSize));
    const int count = list == ColorList::Constants ? static_cast<int>(Colors.size()) : StandardColorCount;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf16(Colors[i].name);
        // Drops the "cl" prefix, so "clMaroon" reads "Maroon". The entries used for this list all
        // begin with it.
        if (list == ColorList::FontColors)
            name.remove(0, 2);
        addItem(swatch(Colors[i].color), name, Colors[i].color.value());
    }
    // `activated` comes only from a choice by the user, so setSelected() does not cause changed().
    connect(this, &QComboBox::activated, this, &ColorBox::changed);
}

ColorValue ColorBox::selected() const
{
    // With no current row the data is invalid and toInt() gives 0, the same value as clBlack.
    return ColorValue(currentData().toInt());
}

void ColorBox::setSelected(ColorValue color)
{
    // A colour that is not in the list gives index -1, which leaves the box without a selection.
    // The match is by stored value, so a system colour is not found through a plain colour that
    // merely looks the same.
    setCurrentIndex(findData(color.value()));
}
