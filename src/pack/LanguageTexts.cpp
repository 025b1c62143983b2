/*
 * Hands out the texts by row number, row 1 being element 0 of the vector.
 */
#include "LanguageTexts.h"

LanguageTexts::LanguageTexts(QByteArray content, std::vector<QString> texts)
    : m_content(std::move(content)), m_texts(std::move(texts))
{
}

QStringView LanguageTexts::text(int row) const
{
    if (row < 1 || row > itemCount())
        return {};
    return m_texts[static_cast<size_t>(row - 1)];
}
