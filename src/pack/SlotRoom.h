#pragma once

#include "StringTable.h"

#include <QStringView>
#include <QtGlobal>

#include <optional>

// How much of a slot a text takes, in UTF-16 code units. A slot of 0 or less holds
// nothing, so its room is 0 and any text is over it.
struct SlotRoom
{
    qint32 slotLength = 0; // as column 1 gives it, negative ones included
    qsizetype room = 0;
    qsizetype used = 0;
    qsizetype left = 0; // 0 for a text longer than its slot

    bool isOver() const { return used > room; }
    bool isFull() const { return room > 0 && used == room; }
};

SlotRoom SlotRoomOf(qint32 slotLength, QStringView text);

// The slot length of a row: column 1 by the strict conversion; nothing when column 1
// holds no integer.
std::optional<qint32> TrySlotLengthOfRow(const StringTable &table, int row);

// The room of a row as SlotRoomOfRow gives it; nothing when column 1 holds no integer.
std::optional<SlotRoom> TrySlotRoomOfRow(const StringTable &table, int row);

// The room of a row: its slot length comes from column 1 by the strict conversion,
// which raises "'<text>' is not a valid integer value", its text from column 2.
SlotRoom SlotRoomOfRow(const StringTable &table, int row);

// The first `units` code units of `text`, one fewer when the last of them is a high
// surrogate whose low partner would be cut off, so that no character is split.
QStringView CutToUnits(QStringView text, qsizetype units);
