#pragma once

#include "ReplaceSettings.h"
#include "TextReplace.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class LanguageDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;
class StringGrid;
class TranslationAids;

// Find and replace in the texts of the open language, beside the main window while the
// user works there. It finds in the grid's text column (and, when asked, in the
// reference beside it), shows a match as the current row with the match selected in the
// in-place editor, and changes texts only through the document: one match as a step of
// its own, all matches as one step. No text ever leaves its slot: a replacement that
// would not fit is refused, one match with the tone, all of them row by row, named on
// the dialog's line. Nothing typed into it raises out of its handlers.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    FindReplaceDialog(LanguageDocument &document, StringGrid &grid, TranslationAids &aids, SettingsStore &settings,
                      QWidget *parent);
    ~FindReplaceDialog() override;

    // Shows the dialog, the keyboard in Find with its text selected; `searchText`, what
    // the main window's search box holds, takes Find's place unless it is empty.
    void showWithSearchText(const QString &searchText);
    // Shows the editor texts of the interface language.
    void showTexts();

    QLineEdit &findEdit() const { return *m_find; }
    QLineEdit &replacementEdit() const { return *m_replacement; }
    QCheckBox &matchCaseBox() const { return *m_matchCase; }
    QCheckBox &wholeWordsBox() const { return *m_wholeWords; }
    QCheckBox &regularExpressionBox() const { return *m_regularExpression; }
    QCheckBox &referenceTooBox() const { return *m_referenceToo; }
    QRadioButton &allRowsButton() const { return *m_allRows; }
    QRadioButton &rowsShownButton() const { return *m_rowsShown; }
    QPushButton &findNextButton() const { return *m_findNext; }
    QPushButton &replaceButton() const { return *m_replace; }
    QPushButton &replaceAllButton() const { return *m_replaceAll; }
    QPushButton &closeButton() const { return *m_close; }
    // What the last command came to, when there is something to tell.
    QLabel &resultLine() const { return *m_result; }
    QPushButton &showThemButton() const { return *m_showThem; }

public slots:
    void findNextClick();
    void replaceClick();
    void replaceAllClick();
    void showThemClick();

private:
    struct ShownMatch
    {
        int row = 0;
        // The text of the row when the match was shown: a change of it ends the match.
        QString text;
        // None for a row found by its reference.
        std::optional<TextMatch> match;
        // Where the next search in the row starts.
        qsizetype resumeAt = 0;
    };

    void createControls();
    void connectOptions();
    // What Find, Replace with and the options make; none, told on the line or with the
    // tone, when it finds nothing.
    std::optional<TextReplace> compiled();
    ReplaceOptions options() const;
    void storeSetting(ReplaceSetting setting);
    bool inScope(int row) const;
    bool searchesReference() const;
    // The next row with a match after the current one, around the end; the match in the
    // current row after the one shown comes first.
    std::optional<ShownMatch> nextMatch(const TextReplace &replace) const;
    void showMatch(const ShownMatch &shown);
    // Whether the current cell's editor shows `match` selected (an empty one as the caret).
    bool editorShows(const TextMatch &match) const;
    // The shown match, while it is the current row's and its text is as it was.
    const ShownMatch *currentMatch() const;
    void tell(const QString &text);
    // Runs a command: whatever it raises is told on the line, with the tone, so that
    // the main window stays open.
    void guarded(const std::function<void()> &command);
    void placeBesideParent();
    void forgetLeftRows();

    LanguageDocument &m_document;
    StringGrid &m_grid;
    TranslationAids &m_aids;
    SettingsStore &m_settings;
    ReplaceSettings m_options;
    std::optional<ShownMatch> m_shown;
    // The rows the last Replace all left, which Show them shows.
    std::vector<int> m_leftRows;
    bool m_placed = false;

    QLabel *m_findLabel;
    QLineEdit *m_find;
    QLabel *m_replacementLabel;
    QLineEdit *m_replacement;
    QCheckBox *m_matchCase;
    QCheckBox *m_wholeWords;
    QCheckBox *m_regularExpression;
    QCheckBox *m_referenceToo;
    QRadioButton *m_allRows;
    QRadioButton *m_rowsShown;
    QPushButton *m_findNext;
    QPushButton *m_replace;
    QPushButton *m_replaceAll;
    QPushButton *m_close;
    QLabel *m_result;
    QPushButton *m_showThem;
};
