// Editing the texts in the grid: each slot's typing limit (or, by choice, none while
// typing, which SAVE then asks about), the line breaks, the tone, and the marking of
// the work as modified.

#include "Unit1.h"

#include "Application.h"
#include "SlotRoom.h"
#include "Tone.h"

#include <algorithm>

namespace {

constexpr char32_t Backspace = U'\b';
constexpr QChar LineBreak = u'\r';
constexpr quint32 ToneFrequency = 300;
constexpr quint32 ToneDuration = 100;
// The highest frequency that sounds nothing.
constexpr quint32 SilentFrequency = 18;

} // namespace

void RefusalTone()
{
    Sound(ToneFrequency, ToneDuration);
}

void Sound(quint32 Frequency, quint32 Duration)
{
    if (Frequency <= SilentFrequency)
        return;
    currentTone().play(Frequency, Duration);
}

void TForm1::tntstrngrd1KeyPress(char32_t &Key)
{
    if (Key != Backspace) {
        const SlotRoom slot = SlotRoomOfRow(m_document->table(), tntstrngrd1->Row());
        // A character outside the BMP takes two code units: it goes in whole or not at all.
        const qsizetype units = QChar::requiresSurrogates(Key) ? 2 : 1;
        if (slot.used + units > slot.slotLength && !m_editorSettings.softTypingLimit) {
            RefusalTone();
            Key = 0;
        }
    }
    m_document->touch();
}

void TForm1::tntstrngrd1InsertText(QString &Text, int Replaced)
{
    const SlotRoom slot = SlotRoomOfRow(m_document->table(), tntstrngrd1->Row());
    const qsizetype room = std::max<qsizetype>(slot.room - (slot.used - Replaced), 0);
    if (Text.size() <= room || m_editorSettings.softTypingLimit)
        return;
    Text.truncate(CutToUnits(Text, room).size());
    RefusalTone();
}

void TForm1::tntstrngrd1SetEditText(int, int ARow, const QString &Value, TextEditKind Kind)
{
    switch (Kind) {
    case TextEditKind::Typing:
        m_document->changeText(ARow, Value, StepKind::Typing);
        break;
    case TextEditKind::Paste:
        m_document->changeText(ARow, Value, StepKind::Paste);
        break;
    case TextEditKind::Drop:
        m_document->changeText(ARow, Value, StepKind::Drop);
        break;
    case TextEditKind::LineBreak:
        m_document->changeText(ARow, Value, StepKind::LineBreak);
        break;
    }
}

bool TForm1::LineBreakFits(int Row) const
{
    // Equality, where typing refuses at "at least": a text already past its slot still
    // takes a line break.
    const SlotRoom slot = SlotRoomOfRow(m_document->table(), Row);
    if (slot.used != slot.slotLength || m_editorSettings.softTypingLimit)
        return true;
    RefusalTone();
    return false;
}

void TForm1::tntstrngrd1LineBreakKey(bool &Allowed)
{
    Allowed = LineBreakFits(tntstrngrd1->Row());
}

void TForm1::btn4Click()
{
    const StringTable &table = m_document->table();
    const int row = tntstrngrd1->Row();
    if (LineBreakFits(row))
        m_document->changeText(row, table.cell(StringTable::TextColumn, row) + LineBreak, StepKind::LineBreak);
}
