#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <initializer_list>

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
    Inconsistent,
};

// Every kind, in the order in which a row's findings are told, with its severity and
// the name that the text and JSON reports use. A new kind is one more entry.
struct FindingKindEntry
{
    FindingKind kind;
    Severity severity;
    const char16_t *name;
};

inline constexpr FindingKindEntry FindingKindEntries[] = {
    {FindingKind::OverSlot, Severity::Error, u"over-slot"},
    {FindingKind::LoneSurrogate, Severity::Error, u"lone-surrogate"},
    {FindingKind::PlaceholdersDiffer, Severity::Error, u"placeholders"},
    {FindingKind::LineBreakCount, Severity::Warning, u"line-breaks"},
    {FindingKind::EdgeWhitespace, Severity::Warning, u"edge-whitespace"},
    {FindingKind::EmptyText, Severity::Warning, u"empty"},
    {FindingKind::SameAsReference, Severity::Info, u"same-as-reference"},
    {FindingKind::SlotFull, Severity::Info, u"slot-full"},
    // Found across rows, by CheckLanguage alone: a row's own checks never find it.
    {FindingKind::Inconsistent, Severity::Info, u"inconsistent"},
};

inline constexpr auto AllFindingKinds = [] {
    std::array<FindingKind, std::size(FindingKindEntries)> kinds{};
    for (size_t index = 0; index < kinds.size(); ++index)
        kinds[index] = FindingKindEntries[index].kind;
    return kinds;
}();

// The entry of `kind`: the entries go in the order of the kinds, so that this costs nothing.
constexpr const FindingKindEntry &EntryOfKind(FindingKind kind)
{
    return FindingKindEntries[size_t(kind)];
}

static_assert(
    [] {
        for (size_t index = 0; index < std::size(FindingKindEntries); ++index) {
            if (FindingKindEntries[index].kind != FindingKind(index))
                return false;
        }
        return true;
    }(),
    "FindingKindEntries goes in the order of FindingKind");

constexpr Severity SeverityOf(FindingKind kind)
{
    return EntryOfKind(kind).severity;
}

// The kinds of finding that one row has, as a set of a few bits, so that the findings
// of every row of a big language can be kept.
class FindingKinds
{
public:
    using Bits = quint16;

    constexpr FindingKinds() = default;
    constexpr FindingKinds(std::initializer_list<FindingKind> kinds)
    {
        for (const FindingKind kind : kinds)
            add(kind);
    }
    // Every kind of that severity.
    static constexpr FindingKinds ofSeverity(Severity severity)
    {
        FindingKinds kinds;
        for (const FindingKindEntry &entry : FindingKindEntries) {
            if (entry.severity == severity)
                kinds.add(entry.kind);
        }
        return kinds;
    }

    constexpr bool has(FindingKind kind) const { return (m_bits & bit(kind)) != 0; }
    constexpr void add(FindingKind kind) { m_bits = Bits(m_bits | bit(kind)); }
    constexpr bool isEmpty() const { return m_bits == 0; }
    // Whether any kind is in both sets.
    constexpr bool meets(FindingKinds other) const { return (m_bits & other.m_bits) != 0; }
    constexpr FindingKinds operator|(FindingKinds other) const { return fromBits(Bits(m_bits | other.m_bits)); }
    // The gravest severity among them; Info for an empty set.
    Severity gravest() const;

    constexpr Bits bits() const { return m_bits; }
    static constexpr FindingKinds fromBits(Bits bits)
    {
        FindingKinds kinds;
        kinds.m_bits = bits;
        return kinds;
    }

private:
    static constexpr Bits bit(FindingKind kind) { return Bits(1u << unsigned(kind)); }

    Bits m_bits = 0;
};

static_assert(std::size(FindingKindEntries) <= 8 * sizeof(FindingKinds::Bits), "every kind has a bit of its own");

// The kinds that F8 and "rows with problems" stop at: errors and warnings, not hints.
inline constexpr FindingKinds ProblemKinds =
    FindingKinds::ofSeverity(Severity::Error) | FindingKinds::ofSeverity(Severity::Warning);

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
