#pragma once

class QWidget;

// A .ui file holds font sizes in points only, while the design gives character
// heights in pixels; those ride in the dynamic property "fontPixelSize". This gives
// `root` and each widget under it that carries the property its pixel height.
void applyDesignPixelSizes(QWidget &root);
