#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// 8-bit text (settings, interface language files, the scrambled caption) is in the
// ANSI code page of the Windows systems the program's files come from: Windows-1251,
// the Cyrillic code page of the main window's design font. Every byte has its own
// character, so decoding and encoding again gives the same bytes; a character the
// code page lacks is written as "?", as Windows writes it.
QString fromAnsi(QByteArrayView bytes);
QByteArray toAnsi(QStringView text);
