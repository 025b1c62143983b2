// The search above the grid: the rows whose text contains the search text, stepped
// through with Next and Prev, the position shown in the search group's caption.

#include "Unit1.h"

#include "EditorTexts.h"
#include "RuntimeErrors.h"
#include "TableSearch.h"

#include <QFont>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

// The mark of the current hit's item number.
constexpr QColor CurrentHitColor(0x00, 0x55, 0x00);

void ShowHitCaption(QGroupBox &group, const HitList &hits)
{
    if (hits.count() == 0)
        group.setTitle(EditorString(EditorText::SearchNotFound));
    else
        group.setTitle(EditorString(EditorText::SearchHit).arg(hits.itemIndex() + 1).arg(hits.count()));
}

} // namespace

void TForm1::tntdt1MouseDown()
{
    // The box shows the caption at rest in place of a placeholder.
    if (tntdt1->text() != EditorString(EditorText::Search))
        return;
    tntdt1->clear();
    // Default values inherit everything: the box takes its parent's font and colours again.
    tntdt1->setFont(QFont());
    tntdt1->setPalette(QPalette());
}

void TForm1::tntdt1Change()
{
    btn7->setEnabled(false);
    btn6->setEnabled(false);
    RunSearch();
    if (tntdt1->text().isEmpty())
        grp4->setTitle(EditorString(EditorText::Search));
}

void TForm1::RunSearch()
{
    lst1->setRows(FindRowsContaining(m_document->table(), tntdt1->text()));
    if (lst1->count() == 0) {
        tntstrngrd1->viewport()->update();
        ShowHitCaption(*grp4, *lst1);
        return;
    }
    if (lst1->count() > 1)
        btn6->setEnabled(true);
    lst1->setItemIndex(0);
    ShowCurrentHit();
}

void TForm1::btn6Click()
{
    lst1->setItemIndex(lst1->itemIndex() + 1);
    btn7->setEnabled(true);
    if (lst1->itemIndex() == lst1->count() - 1)
        DisableStepButton(*btn6);
    ShowCurrentHit();
}

void TForm1::btn7Click()
{
    lst1->setItemIndex(lst1->itemIndex() - 1);
    btn6->setEnabled(true);
    if (lst1->itemIndex() == 0)
        DisableStepButton(*btn7);
    ShowCurrentHit();
}

void TForm1::DisableStepButton(QPushButton &button)
{
    // A focused button that is disabled would hand the focus to the next control in
    // the tab order, the language box, whose text the next key would replace.
    if (button.hasFocus())
        tntstrngrd1->setFocus();
    button.setEnabled(false);
}

void TForm1::ShowCurrentHit()
{
    // The hits keep referring to the table they were found in; a later, smaller pack
    // may no longer have the row.
    const int row = lst1->row(lst1->itemIndex());
    if (row >= m_document->table().rowCount())
        throw GridError::indexOutOfRange();
    // A hit among the rows a filter hides shows them all again.
    if (tntstrngrd1->isRowHidden(row))
        m_aids->setFilter(RowFilter::AllRows);
    const int column =
        tntstrngrd1->currentIndex().isValid() ? tntstrngrd1->currentIndex().column() : StringTable::TextColumn;
    const QModelIndex hit = tntstrngrd1->model()->index(row, column);
    tntstrngrd1->setCurrentIndex(hit);
    tntstrngrd1->scrollTo(hit);
    tntstrngrd1->viewport()->update();
    ShowHitCaption(*grp4, *lst1);
}

void TForm1::FollowSearchHits()
{
    // A search that has run shows its result in the caption; at rest there is none.
    if (grp4->title() == EditorString(EditorText::Search))
        return;
    const int current = lst1->itemIndex() >= 0 ? lst1->row(lst1->itemIndex()) : 0;
    std::vector<int> rows = FindRowsContaining(m_document->table(), tntdt1->text());
    // The current hit stays, or the next one after it takes its place.
    const auto at = std::lower_bound(rows.begin(), rows.end(), current);
    const int item = rows.empty() ? -1 : std::min(int(at - rows.begin()), int(rows.size()) - 1);
    lst1->setRows(std::move(rows));
    lst1->setItemIndex(item);
    for (auto [button, enabled] : {std::pair{btn7, item > 0}, std::pair{btn6, item >= 0 && item < lst1->count() - 1}}) {
        if (enabled)
            button->setEnabled(true);
        else
            DisableStepButton(*button);
    }
    ShowHitCaption(*grp4, *lst1);
    tntstrngrd1->viewport()->update();
}

void TForm1::tntstrngrd1DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect)
{
    if (lst1->itemIndex() < 0 || ACol != StringTable::ItemNumberColumn || ARow != lst1->row(lst1->itemIndex()))
        return;
    Canvas.fillRect(Rect, CurrentHitColor);
    Canvas.setFont(tntstrngrd1->font());
    Canvas.setPen(tntstrngrd1->palette().color(QPalette::Text));
    Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_document->table().cell(ACol, ARow));
}
