#include "InconsistentTranslations.h"

#include <QHashFunctions>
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
    const auto rows = size_t(std::max<qint32>(itemCount, 0));
    const auto translated = [&](qint32 row) {
        const QString &source = reference.cell(StringTable::TextColumn, row);
        const QString &text = language.cell(StringTable::TextColumn, row);
        return !source.isEmpty() && !text.isEmpty() && text != source;
    };
    // An open-addressed table of group indices by the hash of their source: a million
    // rows, nearly all of them translated, cost a few hashes and no allocation each,
    // where a hash map of nodes took longer than every other check together.
    size_t capacity = 16;
    while (capacity < 2 * rows)
        capacity *= 2;
    std::vector<qint32> slotOfHash(capacity, -1);
    std::vector<size_t> groupHash;
    std::vector<Group> groups;
    std::vector<qint32> next(rows + 1, 0);
    for (qint32 row = 1; row <= itemCount; ++row) {
        if (!translated(row))
            continue;
        const QString &source = reference.cell(StringTable::TextColumn, row);
        const size_t hash = qHash(QStringView(source));
        size_t at = hash & (capacity - 1);
        for (; slotOfHash[at] >= 0; at = (at + 1) & (capacity - 1)) {
            const auto index = size_t(slotOfHash[at]);
            if (groupHash[index] == hash && reference.cell(StringTable::TextColumn, groups[index].first) == source)
                break;
        }
        if (slotOfHash[at] < 0) {
            slotOfHash[at] = qint32(groups.size());
            groups.push_back({row, row, 1, false});
            groupHash.push_back(hash);
            continue;
        }
        Group &group = groups[size_t(slotOfHash[at])];
        group.differs =
            group.differs
            || language.cell(StringTable::TextColumn, row) != language.cell(StringTable::TextColumn, group.first);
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
