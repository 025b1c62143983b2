#pragma once

#include <QStringList>

// The sources of the translation memory, kept in a section of their own ([Memory] of
// SETTINGS.ini) as Source_1, Source_2 and on: each a pack's directory or a TMX file,
// in the order the user added them. The first key that is missing or empty ends the
// list. Without them the editor suggests only from the open language's own rows.
struct MemorySettings
{
    QStringList sources;
};
