#include "InconsistentTranslations.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace {

// A message names this many items at most; a source repeated hundreds of times would
// otherwise fill a screen.
constexpr qint32 ItemsNamed = 10;

// The translated rows of one source, linked through `next` in the order of the items.
struct Group
{
    qint32 first = 0;
    qint32 last = 0;
    qint32 rows = 0;
    bool differs = false;
};

QString messageOf(const Group &group, const std::vector<qint32> &next)
{
    QStringList named;
    for (qint32 row = group.first; row != 0 && named.size() < ItemsNamed; row = next[size_t(row)])
        named.append(QString::number(row));
    QString message = u"the same source is translated differently in items "_s + named.join(u", "_s);
    if (group.rows > ItemsNamed)
        message += u" and %1 more"_s.arg(group.rows - ItemsNamed);
    return message;
}

} // namespace

std::vector<Finding> FindInconsistentTranslations(const StringTable &language, qint32 itemCount,
                                                  const StringTable &reference)
{
    QHash<QStringView, qsizetype> groupOfSource;
    std::vector<Group> groups;
    std::vector<qint32> next(size_t(std::max<qint32>(itemCount, 0)) + 1, 0);
    for (qint32 row = 1; row <= itemCount; ++row) {
        const QString &source = reference.cell(StringTable::TextColumn, row);
        const QString &text = language.cell(StringTable::TextColumn, row);
        if (source.isEmpty() || text.isEmpty() || text == source)
            continue;
        const auto found = groupOfSource.constFind(source);
        if (found == groupOfSource.cend()) {
            groupOfSource.insert(source, qsizetype(groups.size()));
            groups.push_back({row, row, 1, false});
            continue;
        }
        Group &group = groups[size_t(*found)];
        group.differs = group.differs || text != language.cell(StringTable::TextColumn, group.first);
        next[size_t(group.last)] = row;
        group.last = row;
        ++group.rows;
    }
    std::vector<Finding> findings;
    for (const Group &group : groups) {
        if (group.differs)
            findings.push_back({group.first, FindingKind::Inconsistent, messageOf(group, next)});
    }
    return findings;
}
