#pragma once

#include "ui_Form2.h"

#include <QDialog>

class FontDialog;
class SettingsDialogHost;

// The settings dialog: the grid's and the main window's colours and fonts, and the
// interface language. Created hidden at start and shown modally by the main window,
// on which its changes act at once.
class TForm2 : public QDialog, public Ui::TForm2
{
    Q_OBJECT

public:
    // `host` is the main window, on which the dialog acts; it outlives the dialog.
    explicit TForm2(SettingsDialogHost &host, QWidget *parent = nullptr);

    FontDialog *dlgFont1;
    FontDialog *dlgFont2;

public slots:
    void clrbx1Change();
    void clrbx2Change();
    void clrbx3Change();
    void btn1Click();
    void dlgFont1Apply();
    void btn3Click();
    void dlgFont2Apply();
    void cbb1Select();
    void btn2Click();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectCompletedName(const QString &name);

    SettingsDialogHost &m_host;
};

// The one settings dialog of the program; null until the entry has created it.
extern TForm2 *Form2;
