#pragma once

#include "Tone.h"

#include <QList>

#include <utility>

using ToneCall = std::pair<quint32, quint32>;

// Takes the place of the desktop's tone: records each call and returns at once.
class RecordingTone : public Tone
{
public:
    void play(quint32 frequency, quint32 duration) override { calls.append({frequency, duration}); }

    QList<ToneCall> calls;
};

// The tone with which the editor refuses a key.
inline const QList<ToneCall> TheRefusalTone{{300, 100}};
