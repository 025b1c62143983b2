/*
 * Sizes and paints a label's text under the same mnemonic flag, so that the width fitToText sets
 * is the width the painted text needs.
 */
#include "Label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int TextFlags = Qt::TextShowMnemonic;

} // namespace

Label::Label(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToText();
}

void Label::setText(const QString &text)
{
    QLabel::setText(text);
    fitToText();
}

int Label::textWidth() const
{
    // The flag keeps marker ampersands out of the width: "&Open" measures as "Open", and "&&" as
    // one "&".
    return fontMetrics().size(TextFlags, text()).width();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const int flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())) | TextFlags;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
}

void Label::fitToText()
{
    // With autoSize off the width is left alone; the height stays in either case.
    if (m_autoSize)
        resize(textWidth(), height());
}
