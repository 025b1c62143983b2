#include "DesktopTone.h"
#include "TestMain.h"
#include "Tone.h"

#include <QElapsedTimer>

class TestTone : public QObject
{
    Q_OBJECT

private slots:
    void desktopToneBlocksForItsLength();
    void emptyToneReturnsAtOnce();
    void replacementAndBack();
};

// Plays where the machine has an audio output and rings the bell where it has none:
// either way it must not fail, and it returns once the tone is over.
void TestTone::desktopToneBlocksForItsLength()
{
    DesktopTone tone;
    QElapsedTimer clock;
    clock.start();
    tone.play(300, 100);
    QVERIFY2(clock.elapsed() >= 100, qPrintable(QString::number(clock.elapsed())));
}

void TestTone::emptyToneReturnsAtOnce()
{
    DesktopTone tone;
    QElapsedTimer clock;
    clock.start();
    tone.play(300, 0);
    QVERIFY(clock.elapsed() < 50);
}

void TestTone::replacementAndBack()
{
    class Silent : public Tone
    {
    public:
        void play(quint32, quint32) override {}
    } silent;
    QVERIFY(dynamic_cast<DesktopTone *>(&currentTone()));
    setTone(&silent);
    QCOMPARE(&currentTone(), &silent);
    setTone(nullptr);
    QVERIFY(dynamic_cast<DesktopTone *>(&currentTone()));
}

KORVEX_TEST_MAIN(TestTone)
#include "tst_tone.moc"
