#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The printf placeholders of a text: %s, %d, %i, %u, %x, %X, %c with optional flags
// (-+#0), width, precision and h/l length, positional ones such as %1$s, and %%.
// A per cent sign followed by anything else ("100% sure") is plain text.
class Placeholders
{
public:
    // Whether both texts have the same placeholders: the plain ones in the same
    // order, the positional ones in any order, and as many %% each.
    bool agree(QStringView text, QStringView reference);

    // The placeholders of a text in their order, separated by spaces.
    static QString list(QStringView text);

private:
    struct Token
    {
        QStringView text;
        int position = 0; // 0 for a plain placeholder
    };

    static void scan(QStringView text, std::vector<Token> &tokens);
    static bool samePlain(const std::vector<Token> &a, const std::vector<Token> &b);
    static bool samePositional(std::vector<Token> &a, std::vector<Token> &b);

    // Kept between calls so that checking a row allocates nothing.
    std::vector<Token> m_text;
    std::vector<Token> m_reference;
};
