#include "Unit2.h"

#include "ScreenPlacement.h"
#include "SystemColors.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(size());

    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, systemColor(SystemColor::BtnFace));
    setPalette(colors);
}

void TForm2::showEvent(QShowEvent *event)
{
    centreOnScreen(*this);
    QDialog::showEvent(event);
}
