#include "FontDialog.h"

#include "ColorBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <cmath>

namespace {

QFont dialogFont(const FontValue &value)
{
    QFont font = value.toQFont();
    font.setPointSize(qMax(1, value.size()));
    return font;
}

// Qt's dialog has underline and strikeout in its effects group; the colour joins them.
ColorBox &addColorBox(QFontDialog &dialog)
{
    auto *effects = qobject_cast<QGroupBox *>(dialog.findChild<QCheckBox *>()->parentWidget());
    auto *colors = new ColorBox(effects, ColorBox::ColorList::FontColors);
    colors->setObjectName(QStringLiteral("colorBox"));
    auto *label = new QLabel(QFontDialog::tr("&Color"), effects);
    label->setBuddy(colors);
    effects->layout()->addWidget(label);
    effects->layout()->addWidget(colors);
    return *colors;
}

// The dialog lists a family that several foundries make as "Family [foundry]"; the
// face is the family alone, as the user knows it.
QString familyName(const QString &listed)
{
    const qsizetype open = listed.indexOf(u'[');
    const qsizetype close = listed.lastIndexOf(u']');
    if (open < 0 || close < open)
        return listed;
    return listed.left(open).trimmed();
}

// Italic and oblique both slant; families name their slanted styles either way.
bool slanted(const QString &family, const QString &style)
{
    return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
}

// Qt's dialog gives each family it makes current its first style whenever that
// family lacks the style shown, so typing a family name, which passes through the
// families that begin alike, loses the style the user had. The style shown when the
// typing began comes back in each family the typing reaches that has it, or has one
// of its weight and slant.
class StyleKeeper : public QObject
{
public:
    StyleKeeper(QListView &families, QListView &styles) : QObject(&families), m_families(families), m_styles(styles)
    {
        families.installEventFilter(this);
        connect(families.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (typing())
                restoreStyle();
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
            if (!typing()) {
                const QString family = m_families.currentIndex().data().toString();
                m_style = m_styles.currentIndex().data().toString();
                m_weight = QFontDatabase::weight(family, m_style);
                m_slanted = slanted(family, m_style);
            }
            m_lastKey.start();
        }
        return false;
    }

private:
    // As the list's own search: keys closer together than this make one name.
    bool typing() const { return m_lastKey.isValid() && m_lastKey.elapsed() <= QApplication::keyboardInputInterval(); }

    void restoreStyle()
    {
        const QString family = m_families.currentIndex().data().toString();
        const QAbstractItemModel &styles = *m_styles.model();
        QModelIndex alike;
        for (int row = 0; row < styles.rowCount(); ++row) {
            const QModelIndex style = styles.index(row, 0);
            const QString name = style.data().toString();
            if (name == m_style) {
                alike = style;
                break;
            }
            if (!alike.isValid() && QFontDatabase::weight(family, name) == m_weight
                && slanted(family, name) == m_slanted)
                alike = style;
        }
        if (alike.isValid() && alike != m_styles.currentIndex())
            m_styles.setCurrentIndex(alike);
    }

    QListView &m_families;
    QListView &m_styles;
    QElapsedTimer m_lastKey;
    QString m_style;
    int m_weight = 0;
    bool m_slanted = false;
};

} // namespace

FontDialog::FontDialog(const FontValue &font, QWidget *owner) : QObject(owner), m_font(font), m_owner(owner)
{
}

bool FontDialog::execute()
{
    QFontDialog dialog(m_owner);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(dialogFont(m_font));
    // Qt's dialog makes its family list first, then its style list; the keeper
    // belongs to the family list.
    const QList<QListView *> lists = dialog.findChildren<QListView *>();
    if (lists.size() >= 2)
        new StyleKeeper(*lists.at(0), *lists.at(1));
    ColorBox &colors = addColorBox(dialog);
    colors.setSelected(ColorValue::plain(m_font.color().toQColor()));

    QPushButton *apply = dialog.findChild<QDialogButtonBox *>()->addButton(QDialogButtonBox::Apply);
    connect(apply, &QPushButton::clicked, this, [&] {
        m_font = chosenFont(dialog, colors);
        emit applied();
    });

    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_font = chosenFont(dialog, colors);
    return true;
}

FontValue FontDialog::chosenFont(const QFontDialog &dialog, const ColorBox &colors) const
{
    const QFont chosen = dialog.currentFont();
    FontValue font = m_font;
    font.setName(familyName(chosen.family()));
    font.setPixelsPerInch(screenPixelsPerInch());
    font.setHeight(static_cast<qint32>(-std::round(chosen.pointSizeF() * font.pixelsPerInch() / 72)));
    FontStyles style;
    style.setFlag(FontStyle::Bold, chosen.bold());
    style.setFlag(FontStyle::Italic, chosen.italic());
    style.setFlag(FontStyle::Underline, chosen.underline());
    style.setFlag(FontStyle::StrikeOut, chosen.strikeOut());
    font.setStyle(style);
    if (colors.currentIndex() >= 0)
        font.setColor(colors.selected());
    return font;
}
