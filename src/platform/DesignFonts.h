#pragma once

class QWidget;

// A .ui file holds font sizes in points only, while the design gives character
// heights in pixels; those ride in the dynamic property "fontPixelSize". This gives
// `root` and each widget under it that carries the property its pixel height.
void applyDesignPixelSizes(QWidget &root);

// The windows were laid out in Tahoma and MS Sans Serif, and their labels and buttons
// are only as wide as those fonts make the texts. A system without them gets the
// metric-compatible fonts of Debian's fonts-wine package, which fontconfig does not
// list; a font the system has of its own is left alone.
void registerDesignFonts();
