#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// A translation memory in TMX 1.4b, as OmegaT, Poedit and Weblate exchange them.
struct TmxVariant
{
    QString language; // xml:lang as the file gives it
    QString text;     // the segment's text: the codes of <bpt>, <ept>, <ph>, <it>, <ut> dropped, <hi>'s text kept
};

struct TmxUnit
{
    QString id;      // tuid, empty without one
    qint64 line = 0; // where the <tu> starts, from 1
    std::vector<TmxVariant> variants;
};

struct TmxDocument
{
    QString sourceLanguage; // the header's srclang ("*all*" kept as it is)
    std::vector<TmxUnit> units;
};

// Reads a TMX file's bytes. `fileName` names it in errors: a RuntimeError
// "<file>:<line>: <reason>". A document type's entity declarations, internal or
// external, are refused before anything is expanded, and a file that uses an entity it
// does not declare is refused too. A <tuv> names its language by xml:lang, or by the
// lang of TMX before 1.4.
TmxDocument ReadTmx(const QByteArray &bytes, const QString &fileName);

// The document as TMX 1.4b in UTF-8, with KORVEX as the header's creation tool.
QByteArray SaveTmx(const TmxDocument &document);

// The same, and the units that UTF-8 and XML cannot carry (a lone surrogate or a control
// character but tab, CR and LF in a text, a language or a tuid) are left out of the file
// and listed in `leftOut` by their index in document.units, ascending, so that the caller
// can name each. Line breaks stay as they are, a CR too.
QByteArray SaveTmx(const TmxDocument &document, std::vector<qsizetype> &leftOut);
