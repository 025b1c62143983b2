#pragma once

#include "ui_Form2.h"

#include <QDialog>

// The settings dialog: the grid's and the main window's colours and fonts, and the
// interface language. Created hidden at start and shown modally by the main window.
class TForm2 : public QDialog, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

// The one settings dialog of the program; null until the entry has created it.
extern TForm2 *Form2;
