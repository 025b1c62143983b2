#pragma once

class QWidget;

// Moves a window, frame included, to the centre of the available area of its screen.
void centreOnScreen(QWidget &window);
