#pragma once

#include <QComboBox>

// The colour box of the settings dialog. Its list of colours, swatches and change
// event arrive with the dialog's behaviour; for now it holds the dialog's layout.
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};
