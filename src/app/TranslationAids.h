#pragma once

#include "EditedRows.h"
#include "GridAnnotations.h"
#include "LanguageTexts.h"
#include "RowFindings.h"

#include <QObject>
#include <QString>

#include <optional>

class StringGrid;
class StringGridModel;

// Which rows of the string grid are shown.
enum class RowFilter { AllRows, RowsWithProblems, EmptyTexts, SameAsReference, EditedSinceOpened };

// What the editor shows around the texts to help translate them within their slots:
// the room left in each slot, a reference language beside the texts with each row's
// findings against it, the rows edited since the language was opened, and a filter of
// the rows. It follows the grid's model: a new layout drops the reference, the marks
// and the filter, and each text that changes is checked again on its own. Changes of
// many texts at once come only from opening a language, which languageOpened follows.
// While it shows neither the room left nor a reference it draws nothing at all, and the
// grid is the plain one. It must go before the grid does.
class TranslationAids : public QObject, public GridAnnotations
{
    Q_OBJECT

public:
    explicit TranslationAids(StringGrid &grid);
    ~TranslationAids() override;

    bool showsRoomLeft() const { return m_showRoomLeft; }
    void setShowRoomLeft(bool shown);

    // The language file `name` has just been opened: its texts are those of the file
    // again, every row is shown, and no reference until one is set for it.
    void languageOpened(const QString &name);
    // The language opened in this layout; empty when none has been.
    const QString &openedName() const { return m_openedName; }

    bool hasReference() const { return m_hasReference; }
    const QString &referenceName() const { return m_referenceName; }
    // Shows `texts`, read with the table's layout, as the reference named `name`.
    void setReference(const QString &name, LanguageTexts texts);
    void clearReference();

    RowFilter filter() const { return m_filter; }
    // Shows only the rows that `filter` keeps; false, and nothing changed, when it
    // would keep none.
    bool setFilter(RowFilter filter);

    bool isEdited(int row) const;
    std::optional<QString> openedText(int row) const { return m_edited.openedText(row); }
    // The row shown with a finding that `step` rows from `row` leads to, around the
    // end; the rows a filter hides are passed over.
    std::optional<int> rowWithFindingFrom(int row, int step) const;

    bool splitsTextColumn() const override { return m_hasReference; }
    QString sideText(int row) const override;
    std::optional<CellNote> textNote(int row) const override;
    bool emphasisesItem(int row) const override;
    QColor itemMark(int row) const override;
    QString toolTip(int column, int row) const override;

private:
    void cellAboutToChange(int column, int row);
    void textsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void tableReplaced();
    // Hands the grid these annotations while there is anything to draw, none otherwise.
    void showAnnotations();
    bool keeps(RowFilter filter, int row) const;
    QString roomToolTip(int row) const;
    QString itemToolTip(int row) const;

    StringGrid &m_grid;
    StringGridModel &m_table;
    bool m_showRoomLeft = true;
    QString m_openedName;
    bool m_hasReference = false;
    QString m_referenceName;
    LanguageTexts m_reference;
    RowFindings m_findings;
    EditedRows m_edited;
    RowFilter m_filter = RowFilter::AllRows;
};
