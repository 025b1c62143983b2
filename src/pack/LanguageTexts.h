#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

// The texts of a language file that is read to be looked at, not edited, such as the
// reference shown beside the language being translated. Its texts stay in the file's
// decompressed content, where they stand already, so that reading a language this way
// costs little more than inflating it and allocates no string per row. Moved, never
// copied: the texts point into the content it holds.
class LanguageTexts
{
public:
    LanguageTexts() = default;
    // `texts` of rows 1, 2 and on, which may point into `content`.
    LanguageTexts(QByteArray content, std::vector<QString> texts);
    LanguageTexts(LanguageTexts &&) = default;
    LanguageTexts &operator=(LanguageTexts &&) = default;
    LanguageTexts(const LanguageTexts &) = delete;
    LanguageTexts &operator=(const LanguageTexts &) = delete;

    int itemCount() const { return static_cast<int>(m_texts.size()); }
    // The text of row 1..itemCount, as a string table opened from the same file holds
    // it; empty for any other row. It lives as long as this object.
    QStringView text(int row) const;

private:
    QByteArray m_content;
    std::vector<QString> m_texts;
};
