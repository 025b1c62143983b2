#pragma once

class QString;
class QWidget;

// Sets what the Windows toolkit calls a control's caption: a group box's title, a
// button's or a label's text. A label that sizes itself to its text does so.
void SetCaption(QWidget &control, const QString &caption);
