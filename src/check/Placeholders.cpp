/*
 * Finds the printf placeholders of two texts and decides whether they match. scan() cuts a text
 * into tokens that are views into it, so they hold only while that text lives. agree() fills its
 * two member buffers this way, compares the number of %%, removes them, and then compares plain
 * and positional tokens by separate rules. Because it rewrites those buffers, one object must not
 * run it on two threads at once; list() uses a vector of its own.
 */
#include "Placeholders.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// ASCII digits only, unlike QChar::isDigit, which takes the digits of other scripts too; the
// subtraction of u'0' below relies on that.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the placeholder that starts with the '%' at `start`, or 0.
qsizetype placeholderLength(QStringView text, qsizetype start, int &position)
{
    const qsizetype n = text.size();
    qsizetype i = start + 1;
    position = 0;
    if (i < n && text[i] == u'%')
        return 2;

    // Digits count as a position only if a '$' follows; otherwise i stays put and they are read
    // again as flags and width. In "%12d" position stays 0, in "%12$d" it becomes 12. The bound on
    // number keeps a long run of digits from overflowing the int.
    qsizetype digits = i;
    int number = 0;
    while (digits < n && isDigit(text[digits]) && number < 100000)
        number = number * 10 + (text[digits++].unicode() - u'0');
    if (digits > i && digits < n && text[digits] == u'$' && text[i] != u'0') {
        position = number;
        i = digits + 1;
    }
    while (i < n && (text[i] == u'-' || text[i] == u'+' || text[i] == u'#' || text[i] == u'0'))
        ++i;
    while (i < n && isDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    for (const char16_t length : {u'h', u'l'}) {
        for (int repeat = 0; repeat < 2 && i < n && text[i] == length; ++repeat)
            ++i;
    }
    if (i < n && QStringView(u"sdiuxXc").contains(text[i]))
        return i + 1 - start;
    return 0;
}

} // namespace

void Placeholders::scan(QStringView text, std::vector<Token> &tokens)
{
    tokens.clear();
    for (qsizetype i = text.indexOf(u'%'); i >= 0; i = text.indexOf(u'%', i)) {
        int position = 0;
        const qsizetype length = placeholderLength(text, i, position);
        if (length == 0) {
            // Going on just one character further lets a placeholder right behind a stray sign be
            // found: "%-%s" fails at 0 and yields %s at 2.
            ++i;
            continue;
        }
        tokens.push_back({text.sliced(i, length), position});
        i += length;
    }
}

bool Placeholders::samePlain(const std::vector<Token> &a, const std::vector<Token> &b)
{
    auto plain = [](const Token &token) { return token.position == 0; };
    auto ai = std::find_if(a.begin(), a.end(), plain);
    auto bi = std::find_if(b.begin(), b.end(), plain);
    while (ai != a.end() && bi != b.end()) {
        if (ai->text != bi->text)
            return false;
        ai = std::find_if(ai + 1, a.end(), plain);
        bi = std::find_if(bi + 1, b.end(), plain);
    }
    return ai == a.end() && bi == b.end();
}

bool Placeholders::samePositional(std::vector<Token> &a, std::vector<Token> &b)
{
    auto byPosition = [](const Token &x, const Token &y) {
        return x.position != y.position ? x.position > y.position : x.text < y.text;
    };
    // The positional ones are sorted to the front, the plain ones (position 0) after them.
    std::sort(a.begin(), a.end(), byPosition);
    std::sort(b.begin(), b.end(), byPosition);
    auto positional = [](const Token &token) { return token.position > 0; };
    const auto aEnd = std::find_if_not(a.begin(), a.end(), positional);
    const auto bEnd = std::find_if_not(b.begin(), b.end(), positional);
    // The form with four iterators compares the lengths too, so %1$s used twice does not equal
    // %1$s used once.
    return std::equal(a.begin(), aEnd, b.begin(), bEnd,
                      [](const Token &x, const Token &y) { return x.position == y.position && x.text == y.text; });
}

bool Placeholders::agree(QStringView text, QStringView reference)
{
    // Most texts have no per cent sign at all.
    if (!text.contains(u'%') && !reference.contains(u'%'))
        return true;
    scan(text, m_text);
    scan(reference, m_reference);
    // %% is a plain placeholder whose place does not matter: it takes part as a count.
    auto percent = [](const Token &token) { return token.text == u"%%"; };
    if (std::count_if(m_text.begin(), m_text.end(), percent)
        != std::count_if(m_reference.begin(), m_reference.end(), percent))
        return false;
    std::erase_if(m_text, percent);
    std::erase_if(m_reference, percent);
    // samePlain() has to come first: samePositional() sorts both buffers, and the order of the
    // text is lost.
    return samePlain(m_text, m_reference) && samePositional(m_text, m_reference);
}

QString Placeholders::list(QStringView text)
{
    std::vector<Token> tokens;
    scan(text, tokens);
    QStringList names;
    for (const Token &token : tokens)
        names.append(token.text.toString());
    return names.join(u' ');
}
