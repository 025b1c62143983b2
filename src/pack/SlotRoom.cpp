/*
 * Measures texts against the slot lengths of table rows. The row functions turn column 1 into a
 * number and pass it with column 2 to SlotRoomOf; on a refused number one returns nothing and the
 * other throws.
 */
#include "SlotRoom.h"

#include "RuntimeErrors.h"

#include <QChar>

#include <algorithm>

SlotRoom SlotRoomOf(qint32 slotLength, QStringView text)
{
    SlotRoom slot;
    slot.slotLength = slotLength;
    slot.room = std::max<qint32>(slotLength, 0);
    slot.used = text.size();
    // A text of 7 units in a slot of 5 leaves 0, not -2.
    slot.left = std::max<qsizetype>(slot.room - slot.used, 0);
    return slot;
}

std::optional<qint32> TrySlotLengthOfRow(const StringTable &table, int row)
{
    return table.cellNumber(StringTable::SlotLengthColumn, row);
}

std::optional<SlotRoom> TrySlotRoomOfRow(const StringTable &table, int row)
{
    const std::optional<qint32> length = TrySlotLengthOfRow(table, row);
    if (!length)
        return std::nullopt;
    return SlotRoomOf(*length, table.cell(StringTable::TextColumn, row));
}

SlotRoom SlotRoomOfRow(const StringTable &table, int row)
{
    const std::optional<qint32> length = TrySlotLengthOfRow(table, row);
    if (!length)
        throw ConvertError(table.cell(StringTable::SlotLengthColumn, row));
    return SlotRoomOf(*length, table.cell(StringTable::TextColumn, row));
}

QStringView CutToUnits(QStringView text, qsizetype units)
{
    if (units >= text.size())
        return text;
    if (units <= 0)
        return text.first(0);
    // Here 0 < units < size, so both indexes exist. With a pair at 1 and 2, a cut to 2 units gives
    // 1.
    if (QChar::isHighSurrogate(text[units - 1].unicode()) && QChar::isLowSurrogate(text[units].unicode()))
        --units;
    return text.first(units);
}
