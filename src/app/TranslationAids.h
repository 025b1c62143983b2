#pragma once

#include "GridAnnotations.h"
#include "LanguageTexts.h"
#include "RowFindings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LanguageDocument;
class StringGrid;
class StringGridModel;

// Which rows of the string grid are shown.
enum class RowFilter {
    AllRows,
    RowsWithProblems,
    RowsWithHints,
    EmptyTexts,
    SameAsReference,
    EditedSinceOpened,
    OverTheirSlot,
    // The rows a command named, such as those a replace left (setListedRows).
    ListedRows,
    // The rows the last fill from the translation memory changed (setFilledFromMemory).
    FilledFromMemory,
    // The rows whose exact match in the memory would not fit their slot, as they were
    // when the filter was chosen (setWouldNotFitFromMemory).
    WouldNotFitFromMemory,
};

// What the editor shows around the texts to help translate them within their slots:
// the room left in each slot of an opened language, a reference language beside the
// texts with each row's findings against it, the rows edited since the language was
// opened, and a filter of the rows. It follows the document: a new layout drops the
// reference, the marks and the filter, an opened language shows every row, and each
// text that changes is checked again, one row or many. While it shows neither the room
// left nor a reference it draws nothing at all, and the grid is the plain one. It must
// go before the grid and the document do.
class TranslationAids : public QObject, public GridAnnotations
{
    Q_OBJECT

public:
    TranslationAids(StringGrid &grid, const LanguageDocument &document);
    ~TranslationAids() override;

    bool showsRoomLeft() const { return m_showRoomLeft; }
    void setShowRoomLeft(bool shown);

    bool hasReference() const { return m_hasReference; }
    const QString &referenceName() const { return m_referenceName; }
    // The reference's texts; none without a reference.
    const LanguageTexts &reference() const { return *m_reference; }
    // The same, kept alive for whoever holds them: a thread may read them while the
    // reference changes.
    std::shared_ptr<const LanguageTexts> sharedReference() const { return m_reference; }
    // Shows `texts`, read with the table's layout, as the reference named `name`.
    void setReference(const QString &name, LanguageTexts texts);
    void clearReference();

    RowFilter filter() const { return m_filter; }
    // Shows only the rows that `filter` keeps; false, and nothing changed, when it
    // would keep none.
    bool setFilter(RowFilter filter);
    // Shows only the rows of `rows`, ascending, as the filter ListedRows; false, and
    // nothing changed, when none of them is in the table.
    bool setListedRows(std::vector<int> rows);
    // The rows, ascending, that the filters of the translation memory keep: those the
    // last fill changed, kept until another language is opened, and those whose match
    // would not fit, which a new reference drops.
    void setFilledFromMemory(std::vector<int> rows);
    void setWouldNotFitFromMemory(std::vector<int> rows);

    bool isEdited(int row) const;
    // The row shown with an error or a warning that `step` rows from `row` leads to,
    // around the end; the rows a filter hides are passed over. Without a reference, the
    // rows whose texts are past their slot; among the rows a Replace all left, each.
    std::optional<int> rowWithFindingFrom(int row, int step) const;

    bool splitsTextColumn() const override { return m_hasReference; }
    QString sideText(int row) const override;
    std::optional<CellNote> textNote(int row) const override;
    bool emphasisesItem(int row) const override;
    QColor itemMark(int row) const override;
    QString toolTip(int column, int row) const override;

signals:
    // A reference has been shown or taken away.
    void referenceChanged();

private:
    // A language has just been opened: every row is shown, and no reference until one
    // is set for it.
    void languageOpened();
    void textsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void tableReplaced();
    // Whether the room left is shown: only in the slots of an opened language.
    bool showsRoomLeftNow() const;
    // These annotations while there is anything to draw, none otherwise.
    const GridAnnotations *annotationsToShow() const;
    // Hands the grid the annotations to show, and has it draw them anew.
    void showAnnotations();
    // The document changed: a new layout has no language open, and no room left to show.
    void followDocument();
    bool keeps(RowFilter filter, int row) const;
    QString roomToolTip(int row) const;
    QString itemToolTip(int row) const;
    // A text past its slot, which the soft limit lets in, is an error also where no
    // reference gives the other findings.
    bool isOverSlotWithoutReference(int row) const;
    // The shown row that `wanted` takes that `step` rows from `row` leads to, around the
    // end and back to `row` itself.
    std::optional<int> shownRowFrom(int row, int step, const std::function<bool(int)> &wanted) const;

    StringGrid &m_grid;
    const StringGridModel &m_table;
    const LanguageDocument &m_document;
    bool m_showRoomLeft = true;
    bool m_hasReference = false;
    QString m_referenceName;
    std::shared_ptr<const LanguageTexts> m_reference; // never null
    RowFindings m_findings;
    RowFilter m_filter = RowFilter::AllRows;
    std::vector<int> m_listedRows;
    std::vector<int> m_filledFromMemory;
    std::vector<int> m_wouldNotFitFromMemory;
};
