/*
 * Reads the look of the live window and grid back into one SettingsValues, which the settings
 * dialog hands to the store; what was never given falls back to its design default.
 */
#include "SettingsValues.h"

#include "ControlLook.h"
#include "FontText.h"
#include "SettingsStore.h"
#include "StringGrid.h"

#include <QComboBox>

FontValue ShownFont(const QWidget &control, QStringView designText)
{
    if (const std::optional<FontValue> given = controlFont(control))
        return *given;
    FontValue font;
    TextToFont(designText.toString(), font);
    return font;
}

SettingsValues CurrentSettings(const SettingsTargets &targets)
{
    // The values go in by position, so their order must stay that of the members.
    return {
        ShownFont(targets.grid, DefaultGridFontText),
        ShownFont(targets.form, DefaultFormFontText),
        fixedColor(targets.grid).value_or(DefaultFixedColor),
        controlColor(targets.grid).value_or(DefaultGridColor),
        controlColor(targets.form).value_or(DefaultFormColor),
        targets.languageBox ? targets.languageBox->currentText() : targets.interfaceLanguageName,
    };
}
