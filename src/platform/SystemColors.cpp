#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

QColor systemColor(SystemColor color)
{
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case SystemColor::BtnFace:
        return palette.color(QPalette::Button);
    case SystemColor::BtnShadow:
        return palette.color(QPalette::Dark);
    case SystemColor::Window:
        break;
    }
    return palette.color(QPalette::Base);
}
