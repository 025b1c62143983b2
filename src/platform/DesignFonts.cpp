#include "DesignFonts.h"

#include <QWidget>

namespace {

void applyPixelSize(QWidget &widget)
{
    const QVariant pixelSize = widget.property("fontPixelSize");
    if (!pixelSize.isValid())
        return;
    QFont font = widget.font();
    font.setPixelSize(pixelSize.toInt());
    widget.setFont(font);
}

} // namespace

void applyDesignPixelSizes(QWidget &root)
{
    applyPixelSize(root);
    const QList<QWidget *> children = root.findChildren<QWidget *>();
    for (QWidget *child : children)
        applyPixelSize(*child);
}
