#include "SuggestionList.h"

#include "LineBreakMarks.h"
#include "ScreenPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

enum Column { QualityColumn, TextColumn, RoomColumn, OriginColumn, ColumnCount };

constexpr int MutedRole = Qt::UserRole;
// A translation longer than this many average characters is cut with an ellipsis (its
// tooltip holds it whole), so that the room and the origin stay in view beside it.
constexpr int LongestTextShown = 60;
// Between two columns, in average characters: the quality's percentage must not read as
// a part of the translation.
constexpr int ColumnGap = 2;

// A muted line is drawn in the palette's disabled colours, chosen or not: the style takes
// the ground of a chosen line from the list's own state, which is enabled.
class MutedLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.siblingAtColumn(QualityColumn).data(MutedRole).toBool())
            return;
        option->state &= ~QStyle::State_Enabled;
        option->palette.setBrush(QPalette::Highlight, option->palette.brush(QPalette::Disabled, QPalette::Highlight));
    }
};

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

SuggestionList::SuggestionList(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_lines(new QTreeWidget(this)), m_empty(new QLabel(this))
{
    // The list reads as a part of the grid it opens from: its font and palette.
    setAttribute(Qt::WA_WindowPropagation);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The list is as small as its lines, below the least that a list box asks.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_lines);
    layout->addWidget(m_empty);

    m_lines->setColumnCount(ColumnCount);
    m_lines->setHeaderHidden(true);
    m_lines->header()->setStretchLastSection(false);
    m_lines->setRootIsDecorated(false);
    m_lines->setUniformRowHeights(true);
    m_lines->setAllColumnsShowFocus(true);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setTextElideMode(Qt::ElideRight);
    m_lines->setFrameShape(QFrame::NoFrame);
    m_lines->setItemDelegate(new MutedLineDelegate(m_lines));
    m_lines->installEventFilter(this);
    connect(m_lines, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });

    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setMargin(m_empty->fontMetrics().averageCharWidth());
}

void SuggestionList::showBelow(const QRect &cell, const std::vector<SuggestionLine> &lines, const QString &emptyText,
                               const QString &tooLongText)
{
    if (!isVisible())
        m_focusBefore = QApplication::focusWidget();
    fill(lines, tooLongText);
    m_empty->setText(emptyText);
    m_lines->setVisible(!lines.empty());
    m_empty->setVisible(lines.empty());

    const QScreen *screen = QGuiApplication::screenAt(cell.center());
    const QRect available = (screen ? screen : this->screen())->availableGeometry();
    QSize size = lines.empty() ? sizeHint() : listSize();
    if (size.width() > available.width()) {
        // The translation gives up the width the screen lacks, down to nothing.
        QHeaderView *header = m_lines->header();
        header->resizeSection(TextColumn,
                              std::max(0, header->sectionSize(TextColumn) - (size.width() - available.width())));
        size = listSize();
    }
    // A popup has no frame of the desktop's around it: its place is that of its contents.
    setGeometry(QRect(PlaceBelow(cell, size, available), size));
    show();
    if (lines.empty()) {
        setFocus(Qt::PopupFocusReason);
    } else {
        m_lines->setCurrentItem(m_lines->topLevelItem(0));
        m_lines->setFocus(Qt::PopupFocusReason);
    }
}

int SuggestionList::currentIndex() const
{
    return m_usable.empty() ? -1 : m_lines->currentIndex().row();
}

bool SuggestionList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isEnterKey(key)) {
            choose(currentIndex());
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SuggestionList::keyPressEvent(QKeyEvent *event)
{
    if (m_usable.empty()) {
        event->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SuggestionList::mousePressEvent(QMouseEvent *event)
{
    if (m_usable.empty()) {
        event->accept();
        close();
        return;
    }
    QFrame::mousePressEvent(event);
}

void SuggestionList::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    giveKeyboardBack();
}

bool SuggestionList::event(QEvent *event)
{
    // A desktop may make the popup the active window only once it has closed again, when
    // the user was quicker than the desktop. Qt is still at it when this comes: the
    // keyboard goes back once it is done.
    if (event->type() == QEvent::WindowActivate && !isVisible())
        QMetaObject::invokeMethod(this, &SuggestionList::giveKeyboardBack, Qt::QueuedConnection);
    return QFrame::event(event);
}

void SuggestionList::giveKeyboardBack()
{
    if (!m_focusBefore)
        return;
    // A desktop that made the popup the active window does not always give the
    // keyboard back to the window below it when it closes.
    QWidget *window = m_focusBefore->window();
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    m_focusBefore->setFocus(Qt::PopupFocusReason);
}

void SuggestionList::fill(const std::vector<SuggestionLine> &lines, const QString &tooLongText)
{
    m_lines->clear();
    m_usable.clear();
    for (const SuggestionLine &line : lines) {
        const QString text = WithLineBreakMarks(line.text);
        const QString room = line.usable ? line.room : line.room + u"  "_s + tooLongText;
        auto *item = new QTreeWidgetItem(m_lines, QStringList{line.quality, text, room, line.origin});
        item->setTextAlignment(QualityColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setToolTip(TextColumn, text);
        item->setData(QualityColumn, MutedRole, !line.usable);
        m_usable.push_back(line.usable);
    }
    fitColumns();
}

void SuggestionList::fitColumns()
{
    const QFontMetrics metrics = m_lines->fontMetrics();
    const int gap = ColumnGap * metrics.averageCharWidth();
    std::array<int, ColumnCount> widths{};
    for (int row = 0; row < m_lines->topLevelItemCount(); ++row)
        for (int column = 0; column < ColumnCount; ++column)
            widths[column] =
                std::max(widths[column], metrics.horizontalAdvance(m_lines->topLevelItem(row)->text(column)) + gap);
    widths[TextColumn] = std::min(widths[TextColumn], LongestTextShown * metrics.averageCharWidth() + gap);
    for (int column = 0; column < ColumnCount; ++column)
        m_lines->header()->resizeSection(column, widths[column]);
}

QSize SuggestionList::listSize() const
{
    int width = 0;
    for (int column = 0; column < ColumnCount; ++column)
        width += m_lines->header()->sectionSize(column);
    const int height = m_lines->topLevelItemCount() * m_lines->sizeHintForRow(0);
    return QSize(width, height) + QSize(2 * frameWidth(), 2 * frameWidth());
}

void SuggestionList::choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_usable.size()))
        return;
    if (!m_usable[static_cast<size_t>(index)]) {
        emit refused(index);
        return;
    }
    close();
    emit applied(index);
}
