#pragma once

#include <QByteArray>

// The program's additive scrambling of 8-bit text. Counting from 0, character j of
// `S` is combined with character (j + 1) mod K of the key of length K, added or, when
// `Subtract` is set, subtracted, modulo 256; so the first character uses the key's
// second one. Adding and then subtracting with the same key gives `S` back. An empty
// key leaves `S` as it is.
void ScrambleText(QByteArray &S, const QByteArray &KeyText, bool Subtract);
