#pragma once

#include <QString>
#include <QtGlobal>

enum class Severity { Error, Warning, Info };

enum class FindingKind {
    OverSlot,
    LoneSurrogate,
    PlaceholdersDiffer,
    LineBreakCount,
    EdgeWhitespace,
    EmptyText,
    SameAsReference,
    SlotFull,
};

// One thing the check engine says about one row.
struct Finding
{
    qint32 item = 0;
    FindingKind kind = FindingKind::OverSlot;
    QString message;
};

Severity SeverityOf(FindingKind kind);

// The names that the text and JSON reports use: "error", "warning", "info" and
// "over-slot", "lone-surrogate" and so on.
QString SeverityName(Severity severity);
QString FindingKindName(FindingKind kind);
