/*
 * Gives the report names of severities and finding kinds, and the gravest severity in a set.
 */
#include "Finding.h"

#include <algorithm>

using namespace Qt::StringLiterals;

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
    return QString::fromUtf16(EntryOfKind(kind).name);
}

Severity FindingKinds::gravest() const
{
    Severity gravest = Severity::Info;
    for (const FindingKind kind : AllFindingKinds) {
        // Error is declared first, so the smaller value is the graver: Warning and Info together
        // give Warning.
        if (has(kind))
            gravest = std::min(gravest, SeverityOf(kind));
    }
    return gravest;
}
