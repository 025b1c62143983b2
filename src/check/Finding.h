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

// Every kind, in the order in which a row's findings are told.
inline constexpr FindingKind AllFindingKinds[] = {
    FindingKind::OverSlot,        FindingKind::LoneSurrogate,  FindingKind::PlaceholdersDiffer,
    FindingKind::LineBreakCount,  FindingKind::EdgeWhitespace, FindingKind::EmptyText,
    FindingKind::SameAsReference, FindingKind::SlotFull,
};

Severity SeverityOf(FindingKind kind);

// The kinds of finding that one row has, as a set that fits in a byte, so that the
// findings of every row of a big language can be kept.
class FindingKinds
{
public:
    bool has(FindingKind kind) const { return (m_bits & bit(kind)) != 0; }
    void add(FindingKind kind) { m_bits = quint8(m_bits | bit(kind)); }
    bool isEmpty() const { return m_bits == 0; }
    // The gravest severity among them; Info for an empty set.
    Severity gravest() const;

    quint8 bits() const { return m_bits; }
    static FindingKinds fromBits(quint8 bits)
    {
        FindingKinds kinds;
        kinds.m_bits = bits;
        return kinds;
    }

private:
    static quint8 bit(FindingKind kind) { return quint8(1u << unsigned(kind)); }

    quint8 m_bits = 0;
};

// One thing the check engine says about one row.
struct Finding
{
    qint32 item = 0;
    FindingKind kind = FindingKind::OverSlot;
    QString message;
};

// The names that the text and JSON reports use: "error", "warning", "info" and
// "over-slot", "lone-surrogate" and so on.
QString SeverityName(Severity severity);
QString FindingKindName(FindingKind kind);
