#pragma once

#include <QtGlobal>

// What sounds the editor's tone. The program plays it on the desktop; tests put one
// in its place that records the calls.
class Tone
{
public:
    virtual ~Tone() = default;

    // Sounds `frequency` hertz for `duration` milliseconds and returns when it has
    // finished. Never fails: without a way to play it, it does what it can.
    virtual void play(quint32 frequency, quint32 duration) = 0;
};

// The tone in use: the desktop's unless another one was set.
Tone &currentTone();
// Null restores the desktop's.
void setTone(Tone *tone);
