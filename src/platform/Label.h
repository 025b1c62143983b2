#pragma once

#include <QLabel>

// A label as the Windows toolkit has one. In its text "&&" shows as "&" and "&x"
// shows x underlined, and the text stands at the top left. Unless it is fixed-size
// (autoSize off), its width follows its text: setting a text or a font makes it as
// wide as the text it shows, its left and top staying where they are.
class Label : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit Label(QWidget *parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Hides QLabel's, which is not virtual: a text set through a plain QLabel
    // pointer leaves the width as it was.
    void setText(const QString &text);

    // The width that the shown text takes in the label's font.
    int textWidth() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitToText();

    bool m_autoSize = true;
};
