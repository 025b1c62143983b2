#pragma once

#include <QStringView>

#include <vector>

// The code points of `text` into `out`: a surrogate pair is one, a lone surrogate one of its own.
void ToCodePoints(QStringView text, std::vector<char32_t> &out);

// The Levenshtein distance of `a` and `b` when it is at most `bound`, else bound + 1: only a
// band of 2 × bound + 1 diagonals is worked out, and the work ends once a row lies wholly past it.
int BoundedDistance(const std::vector<char32_t> &a, const std::vector<char32_t> &b, int bound);
