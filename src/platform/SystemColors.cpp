#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace {

struct PaletteColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette colour that stands for each system colour. Where Qt has no role of
// its own (title bars, borders, the desktop), the entry is the role Qt's styles draw
// that part with: title bars in Highlight or Dark, the workspace of a multiple-window
// area in Dark.
constexpr std::array<std::optional<PaletteColor>, 31> PaletteColors = {{
    PaletteColor{QPalette::Active, QPalette::Midlight},        // ScrollBar
    PaletteColor{QPalette::Active, QPalette::Dark},            // Background
    PaletteColor{QPalette::Active, QPalette::Highlight},       // ActiveCaption
    PaletteColor{QPalette::Active, QPalette::Dark},            // InactiveCaption
    PaletteColor{QPalette::Active, QPalette::Window},          // Menu
    PaletteColor{QPalette::Active, QPalette::Base},            // Window
    PaletteColor{QPalette::Active, QPalette::Shadow},          // WindowFrame
    PaletteColor{QPalette::Active, QPalette::WindowText},      // MenuText
    PaletteColor{QPalette::Active, QPalette::WindowText},      // WindowText
    PaletteColor{QPalette::Active, QPalette::HighlightedText}, // CaptionText
    PaletteColor{QPalette::Active, QPalette::Window},          // ActiveBorder
    PaletteColor{QPalette::Active, QPalette::Window},          // InactiveBorder
    PaletteColor{QPalette::Active, QPalette::Dark},            // AppWorkSpace
    PaletteColor{QPalette::Active, QPalette::Highlight},       // Highlight
    PaletteColor{QPalette::Active, QPalette::HighlightedText}, // HighlightText
    PaletteColor{QPalette::Active, QPalette::Button},          // BtnFace
    PaletteColor{QPalette::Active, QPalette::Dark},            // BtnShadow
    PaletteColor{QPalette::Disabled, QPalette::Text},          // GrayText
    PaletteColor{QPalette::Active, QPalette::ButtonText},      // BtnText
    PaletteColor{QPalette::Active, QPalette::Window},          // InactiveCaptionText
    PaletteColor{QPalette::Active, QPalette::Light},           // BtnHighlight
    PaletteColor{QPalette::Active, QPalette::Shadow},          // DkShadow3D
    PaletteColor{QPalette::Active, QPalette::Midlight},        // Light3D
    PaletteColor{QPalette::Active, QPalette::ToolTipText},     // InfoText
    PaletteColor{QPalette::Active, QPalette::ToolTipBase},     // InfoBk
    std::nullopt,                                              // no role
    PaletteColor{QPalette::Active, QPalette::Link},            // HotLight
    PaletteColor{QPalette::Active, QPalette::Highlight},       // GradientActiveCaption
    PaletteColor{QPalette::Active, QPalette::Dark},            // GradientInactiveCaption
    PaletteColor{QPalette::Active, QPalette::Highlight},       // MenuHighlight
    PaletteColor{QPalette::Active, QPalette::Window},          // MenuBar
}};

} // namespace

QColor systemColor(SystemColor color)
{
    return systemColor(static_cast<int>(color));
}

QColor systemColor(int index)
{
    if (index < 0 || index >= static_cast<int>(PaletteColors.size()) || !PaletteColors[index])
        return Qt::black;
    const PaletteColor entry = *PaletteColors[index];
    return QGuiApplication::palette().color(entry.group, entry.role);
}
