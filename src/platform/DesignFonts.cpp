/*
 * Brings widgets to their designed look in two independent steps: pixel heights stored as widget
 * properties become real font sizes, and font families the system lacks are loaded from files.
 */
#include "DesignFonts.h"

#include <QFontDatabase>
#include <QWidget>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto WineFontsFolder = "/usr/share/wine/fonts/"_L1;

struct DesignFont
{
    QLatin1StringView family;
    std::initializer_list<QLatin1StringView> files;
};

void applyPixelSize(QWidget &widget)
{
    const QVariant pixelSize = widget.property("fontPixelSize");
    if (!pixelSize.isValid())
        return;
    // Starting from the widget's present font keeps its family and style; the pixel size replaces
    // any point size.
    QFont font = widget.font();
    font.setPixelSize(pixelSize.toInt());
    widget.setFont(font);
}

} // namespace

void applyDesignPixelSizes(QWidget &root)
{
    // findChildren does not return the root itself.
    applyPixelSize(root);
    const QList<QWidget *> children = root.findChildren<QWidget *>();
    for (QWidget *child : children)
        applyPixelSize(*child);
}

// Qt's font database needs the application object to exist first.
void registerDesignFonts()
{
    static const DesignFont designFonts[] = {
        {"Tahoma"_L1, {"tahoma.ttf"_L1, "tahomabd.ttf"_L1}},
        {"MS Sans Serif"_L1, {"ms_sans_serif.ttf"_L1}},
    };
    // Only the listed families count: asking for a family by name would find the
    // font that fontconfig substitutes for it.
    const QStringList installed = QFontDatabase::families();
    for (const DesignFont &font : designFonts) {
        // With Tahoma installed but not MS Sans Serif, only ms_sans_serif.ttf is loaded.
        if (installed.contains(font.family, Qt::CaseInsensitive))
            continue;
        for (const QLatin1StringView file : font.files)
            QFontDatabase::addApplicationFont(WineFontsFolder + file);
    }
}
