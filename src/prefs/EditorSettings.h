#pragma once

#include <QString>

// The editor's own settings beyond the design's, kept in a section of their own
// ([Editor] of SETTINGS.ini): read at start, each written the moment the user changes
// it. Without them the editor shows the room left and no reference language.
struct EditorSettings
{
    bool showRoomLeft = true;  // Show_room_left: 0 turns it off
    QString referenceLanguage; // Reference_language: a language file's name; empty for none
    // Typing_limit: soft lets typing and pasting go past a slot, which SAVE then asks
    // about; anything else keeps every key within its slot.
    bool softTypingLimit = false;
};

// One of the editor's settings, to be written on its own.
enum class EditorSetting { ShowRoomLeft, ReferenceLanguage, TypingLimit };
