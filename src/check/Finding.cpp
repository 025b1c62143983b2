#include "Finding.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Severity SeverityOf(FindingKind kind)
{
    switch (kind) {
    case FindingKind::OverSlot:
    case FindingKind::LoneSurrogate:
    case FindingKind::PlaceholdersDiffer:
        return Severity::Error;
    case FindingKind::LineBreakCount:
    case FindingKind::EdgeWhitespace:
    case FindingKind::EmptyText:
        return Severity::Warning;
    case FindingKind::SameAsReference:
    case FindingKind::SlotFull:
        break;
    }
    return Severity::Info;
}

QString SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return u"error"_s;
    case Severity::Warning:
        return u"warning"_s;
    case Severity::Info:
        break;
    }
    return u"info"_s;
}

QString FindingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::OverSlot:
        return u"over-slot"_s;
    case FindingKind::LoneSurrogate:
        return u"lone-surrogate"_s;
    case FindingKind::PlaceholdersDiffer:
        return u"placeholders"_s;
    case FindingKind::LineBreakCount:
        return u"line-breaks"_s;
    case FindingKind::EdgeWhitespace:
        return u"edge-whitespace"_s;
    case FindingKind::EmptyText:
        return u"empty"_s;
    case FindingKind::SameAsReference:
        return u"same-as-reference"_s;
    case FindingKind::SlotFull:
        break;
    }
    return u"slot-full"_s;
}

Severity FindingKinds::gravest() const
{
    Severity gravest = Severity::Info;
    for (const FindingKind kind : AllFindingKinds) {
        if (has(kind))
            gravest = std::min(gravest, SeverityOf(kind));
    }
    return gravest;
}
