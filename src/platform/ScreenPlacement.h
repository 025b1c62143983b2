#pragma once

class QPoint;
class QRect;
class QSize;
class QWidget;

// Moves a window, frame included, to the centre of the available area of its screen.
void centreOnScreen(QWidget &window);

// Where a popup of `size` goes so that it starts just below `anchor` (both in global
// coordinates) and stays whole within `available`: above the anchor when below it there
// is too little room, and moved in from the sides. A popup larger than the area keeps
// its top left corner in it.
QPoint PlaceBelow(const QRect &anchor, const QSize &size, const QRect &available);
