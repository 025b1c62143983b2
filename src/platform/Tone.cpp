/*
 * Hands out the tone last set, or a desktop tone built at the first call.
 */
#include "Tone.h"

#include "DesktopTone.h"

namespace {

// Not owned: whoever sets it keeps it alive until another is set.
Tone *replacement = nullptr;

} // namespace

Tone &currentTone()
{
    static DesktopTone desktop;
    return replacement ? *replacement : desktop;
}

void setTone(Tone *tone)
{
    replacement = tone;
}
