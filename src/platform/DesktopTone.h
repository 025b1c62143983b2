#pragma once

#include "Tone.h"

// The tone on the desktop: a sine of the asked frequency on the default audio output
// where there is one, the desktop's bell otherwise. Either way it blocks for the
// tone's length.
class DesktopTone : public Tone
{
public:
    void play(quint32 frequency, quint32 duration) override;
};
