#pragma once

#include "Label.h"

// A label that reports a click: a left button pressed and released over it.
class ClickableLabel : public Label
{
    Q_OBJECT

public:
    using Label::Label;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
