#pragma once

#include <QLineEdit>

// The grid's in-place editor. Every key that types a character ends here, whether
// the line edit had a use for it or not, so that none travels on to the grid, which
// would hand it back as a character of its own.
class GridCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit GridCellEditor(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
