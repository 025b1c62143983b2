#include "DesktopTone.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double Amplitude = 0.5 * 32767;

// The audio server drops about the first 20 ms of a new stream, so the tone starts
// after some silence.
constexpr quint32 LeadInMilliseconds = 30;
// The audio server plays out what it was given this much later; the sink must live
// until then or the end of the tone is cut.
constexpr quint32 PlayOutMilliseconds = 150;

qint64 sampleCount(int sampleRate, quint32 milliseconds)
{
    return qint64(sampleRate) * milliseconds / 1000;
}

QByteArray toneSamples(int sampleRate, quint32 frequency, quint32 duration)
{
    const qint64 leadIn = sampleCount(sampleRate, LeadInMilliseconds);
    const qint64 count = leadIn + sampleCount(sampleRate, duration);
    QByteArray bytes(count * qint64(sizeof(qint16)), '\0');
    auto *samples = reinterpret_cast<qint16 *>(bytes.data());
    const double step = 2 * std::numbers::pi * frequency / sampleRate;
    for (qint64 index = leadIn; index < count; ++index)
        samples[index] = static_cast<qint16>(std::lround(Amplitude * std::sin(step * double(index - leadIn))));
    return bytes;
}

// Writes the whole tone at once: the sink is given a buffer that holds it, so that
// no event loop has to feed it while the caller waits.
bool playOn(const QAudioDevice &device, quint32 frequency, quint32 duration)
{
    QAudioFormat format;
    format.setSampleRate(device.preferredFormat().sampleRate());
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (format.sampleRate() <= 0 || !device.isFormatSupported(format))
        return false;

    const QByteArray samples = toneSamples(format.sampleRate(), frequency, duration);
    auto sink = std::make_unique<QAudioSink>(device, format);
    sink->setBufferSize(samples.size());
    QIODevice *output = sink->start();
    if (!output || sink->error() != QAudio::NoError)
        return false;
    if (output->write(samples) <= 0) {
        sink->stop();
        return false;
    }
    // The caller waits for the tone itself; the audio server still plays out what it
    // holds after that, so the sink lives on a little longer without holding anyone up.
    QThread::msleep(LeadInMilliseconds + duration);
    QAudioSink *playingOut = sink.release();
    QTimer::singleShot(PlayOutMilliseconds, playingOut, [playingOut] {
        playingOut->stop();
        playingOut->deleteLater();
    });
    return true;
}

} // namespace

void DesktopTone::play(quint32 frequency, quint32 duration)
{
    if (duration == 0)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !playOn(device, frequency, duration)) {
        QApplication::beep();
        QThread::msleep(duration);
    }
}
