#pragma once

#include <QString>

// The editor's own settings beyond the design's, in the section [Editor] of
// SETTINGS.ini: read at start, each written the moment the user changes it. Without
// the section the editor shows the room left and no reference language.
struct EditorSettings
{
    bool showRoomLeft = true;  // Show_room_left: 0 turns it off
    QString referenceLanguage; // Reference_language: a language file's name; empty for none
};

// A missing file or key, or a value that does not parse, gives the default.
EditorSettings ReadEditorSettings();

// Each raises "Unable to write to <path>" when SETTINGS.ini cannot be written.
void WriteShowRoomLeft(bool shown);
void WriteReferenceLanguage(const QString &name);
