/*
 * Shifts each byte of a buffer in place by a byte of a repeating key.
 */
#include "ScrambleText.h"

void ScrambleText(QByteArray &S, const QByteArray &KeyText, bool Subtract)
{
    const qsizetype keyLength = KeyText.size();
    // A length of zero would make the remainder below undefined.
    if (keyLength == 0)
        return;
    for (qsizetype j = 0; j < S.size(); ++j) {
        const auto character = static_cast<unsigned char>(S[j]);
        // With a key of 3, characters 0, 1, 2, 3 use key bytes 1, 2, 0, 1.
        const auto key = static_cast<unsigned char>(KeyText[(j + 1) % keyLength]);
        S[j] = static_cast<char>(Subtract ? character - key : character + key);
    }
}
