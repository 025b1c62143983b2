#include "SlotRoom.h"

#include "StrictInt.h"

#include <QChar>

#include <algorithm>

SlotRoom SlotRoomOf(qint32 slotLength, QStringView text)
{
    SlotRoom slot;
    slot.slotLength = slotLength;
    slot.room = std::max<qint32>(slotLength, 0);
    slot.used = text.size();
    slot.left = std::max<qsizetype>(slot.room - slot.used, 0);
    return slot;
}

SlotRoom SlotRoomOfRow(const StringTable &table, int row)
{
    return SlotRoomOf(StrToInt(table.cell(StringTable::SlotLengthColumn, row)),
                      table.cell(StringTable::TextColumn, row));
}

QStringView CutToUnits(QStringView text, qsizetype units)
{
    if (units >= text.size())
        return text;
    if (units <= 0)
        return text.first(0);
    if (QChar::isHighSurrogate(text[units - 1].unicode()) && QChar::isLowSurrogate(text[units].unicode()))
        --units;
    return text.first(units);
}
