#include "NeedsInstall.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Caption = u"KORVEX v1.0 - mobile language pack editor"_s;

// Grabs a part of a window as 32-bit pixels through Debian's Python and its X binding,
// which scripts/install-deps brings for the end-to-end test as well.
constexpr char GrabScript[] = R"(
import sys
from Xlib import X, display
window = display.Display(sys.argv[1]).create_resource_object('window', int(sys.argv[2], 0))
x, y, width, height = (int(value) for value in sys.argv[3:7])
sys.stdout.buffer.write(window.get_image(x, y, width, height, X.ZPixmap, 0xffffffff).data)
)";

// Where the ink of `text` ends when it is drawn from x = 0 in the font of the file,
// read from the file itself so that it does not depend on the fonts that the
// program registers.
qreal inkEnd(const QString &fontFile, int pixelSize, const QString &text)
{
    const QRawFont font(fontFile, pixelSize);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    qreal pen = 0;
    for (qsizetype glyph = 0; glyph + 1 < glyphs.size(); ++glyph)
        pen += advances[glyph].x();
    return pen + font.boundingRect(glyphs.last()).right();
}

// The last column in [from, to) of `image` that has a pixel of which `inked` holds.
template<typename Inked>
int lastInkedColumn(const QImage &image, int from, int to, Inked inked)
{
    for (int x = to - 1; x >= from; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (inked(image.pixelColor(x, y)))
                return x;
        }
    }
    return -1;
}

// The value of "<field>: <number>" in xwininfo's report, or -1.
int reportedNumber(const QString &report, const QString &field)
{
    const QRegularExpression pattern(QRegularExpression::escape(field) + u":\\s*(-?\\d+)"_s);
    const QRegularExpressionMatch match = pattern.match(report);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// Starts the real program in a real X server of its own and looks at its main window
// from outside, as the desktop sees it. Every file it makes stays in a temporary
// directory: the program runs from a copy there, with its home and runtime folders
// there too, and the X server removes its own socket and lock when it is stopped.
class TestKorvexWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowAppears();

private:
    QProcessEnvironment programEnvironment() const;
    QString serverLog() const;
    QImage grab(const QString &window, const QRect &part) const;

    QTemporaryDir m_dir;
    QProcess m_server;
    qint64 m_serverPid = 0;
    QString m_display;
    QString m_xwininfo;
};

void TestKorvexWindow::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    m_xwininfo = QStandardPaths::findExecutable(u"xwininfo"_s);
    if (xvfb.isEmpty() || m_xwininfo.isEmpty())
        KORVEX_SKIP_UNINSTALLED("Xvfb or xwininfo (xvfb, x11-utils)");
    QVERIFY(m_dir.isValid());

    // The server picks a free display number itself and writes it to standard output.
    // Without -noreset it resets whenever its last client leaves, and a client that
    // connects during the reset is turned away.
    m_server.setProgram(xvfb);
    m_server.setArguments(
        {u"-displayfd"_s, u"1"_s, u"-noreset"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s});
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(m_dir.filePath(u"Xvfb.log"_s));
    m_server.start();
    QVERIFY2(m_server.waitForStarted(), qPrintable(m_server.errorString()));
    m_serverPid = m_server.processId();
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine() || m_server.state() == QProcess::NotRunning, 20000);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    QVERIFY2(!number.isEmpty(), "the X server did not start");
    m_display = u':' + number;

    const auto serverAnswers = [this] {
        QProcess xwininfo;
        xwininfo.setProcessEnvironment(programEnvironment());
        xwininfo.start(m_xwininfo, {u"-root"_s});
        return xwininfo.waitForFinished(5000) && xwininfo.exitCode() == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(serverAnswers() || m_server.state() == QProcess::NotRunning, 20000);
    QVERIFY2(m_server.state() == QProcess::Running, qPrintable(serverLog()));
}

QString TestKorvexWindow::serverLog() const
{
    QFile log(m_dir.filePath(u"Xvfb.log"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

void TestKorvexWindow::cleanupTestCase()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    QVERIFY(m_server.waitForFinished(10000));
    // Another test's server may take the freed display number at once. A server
    // writes its pid into the lock before it makes its socket and removes the
    // socket before the lock, so a socket that is there belongs to the server whose
    // pid the lock holds.
    const QString number = m_display.mid(1);
    const auto lockHolder = [&number] {
        QFile lock(u"/tmp/.X%1-lock"_s.arg(number));
        return lock.open(QIODevice::ReadOnly) ? lock.readAll().trimmed().toLongLong() : 0;
    };
    QVERIFY(lockHolder() != m_serverPid);
    if (QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number))) {
        const qint64 holder = lockHolder();
        QVERIFY2(holder != 0 && holder != m_serverPid, "the X server left its socket behind");
    }
}

QImage TestKorvexWindow::grab(const QString &window, const QRect &part) const
{
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
                 {u"-c"_s, QString::fromUtf8(GrabScript), m_display, window, QString::number(part.x()),
                  QString::number(part.y()), QString::number(part.width()), QString::number(part.height())});
    if (!python.waitForFinished(10000) || python.exitCode() != 0)
        return {};
    const QByteArray pixels = python.readAllStandardOutput();
    if (pixels.size() != qsizetype(part.width()) * part.height() * 4)
        return {};
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), part.width(), part.height(), part.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

QProcessEnvironment TestKorvexWindow::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, m_display);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"HOME"_s, m_dir.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_dir.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
    return environment;
}

void TestKorvexWindow::mainWindowAppears()
{
    const QString program = m_dir.filePath(u"korvex"_s);
    QVERIFY(QFile::copy(QStringLiteral(KORVEX_EXECUTABLE), program));

    QProcess korvex;
    korvex.setProcessEnvironment(programEnvironment());
    korvex.setWorkingDirectory(m_dir.path());
    korvex.setProcessChannelMode(QProcess::MergedChannels);
    korvex.start(program, {});
    QVERIFY2(korvex.waitForStarted(), qPrintable(korvex.errorString()));

    QString report;
    const auto lookForWindow = [&] {
        QProcess xwininfo;
        xwininfo.setProcessEnvironment(programEnvironment());
        xwininfo.start(m_xwininfo, {u"-name"_s, Caption});
        xwininfo.waitForFinished(5000);
        report = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
        return xwininfo.exitCode() == 0 && report.contains(Caption);
    };
    QTRY_VERIFY_WITH_TIMEOUT(lookForWindow() || korvex.state() == QProcess::NotRunning, 30000);
    const QByteArray output = korvex.readAll();
    QVERIFY2(korvex.state() == QProcess::Running, qPrintable(QString::fromLocal8Bit(output) + serverLog()));

    QCOMPARE(reportedNumber(report, u"Width"_s), 786);
    QCOMPARE(reportedNumber(report, u"Height"_s), 641);

    const QRegularExpressionMatch id = QRegularExpression(u"Window id: (0x[0-9a-f]+)"_s).match(report);
    QVERIFY(id.hasMatch());
    const QString window = id.captured(1);

    // The desktop gets the program's icon in each of its sizes up to the 128 pixels
    // that Qt hands on.
    QProcess xprop;
    xprop.setProcessEnvironment(programEnvironment());
    xprop.start(QStandardPaths::findExecutable(u"xprop"_s), {u"-id"_s, window, u"_NET_WM_ICON"_s});
    QVERIFY(xprop.waitForFinished(10000));
    const QString icons = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    for (const int size : {16, 32, 48})
        QVERIFY2(icons.contains(u"Icon (%1 x %1)"_s.arg(size)), qPrintable(icons.left(200)));

    // The bottom row holds the feedback link in blue and the donation text in black,
    // both in bold Tahoma of 15 pixels. The ink of each must end where that font puts
    // the end of the whole text, give or take the pixels that hinting moves it: a
    // wider fallback font or a cut ends it far from there.
    const QString tahomaBold = u"/usr/share/wine/fonts/tahomabd.ttf"_s;
    if (!QFile::exists(tahomaBold))
        KORVEX_SKIP_UNINSTALLED("fonts-wine");
    const auto blue = [](const QColor &pixel) {
        return pixel.blue() > 150 && pixel.red() < 110 && pixel.green() < 110;
    };
    const auto black = [](const QColor &pixel) {
        return pixel.red() < 110 && pixel.green() < 110 && pixel.blue() < 110;
    };
    QImage row;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(row = grab(window, QRect(0, 624, 786, 17))).isNull() && lastInkedColumn(row, 0, 128, blue) >= 0, 10000);
    const qreal feedbackEnd = 8 + inkEnd(tahomaBold, 15, u"Feed back"_s);
    const int feedbackInk = lastInkedColumn(row, 0, 128, blue);
    QVERIFY2(qAbs(feedbackInk - feedbackEnd) <= 4, qPrintable(u"%1, not %2"_s.arg(feedbackInk).arg(feedbackEnd)));
    const qreal donationEnd =
        128 + inkEnd(tahomaBold, 15, u"Like KORVEX? Support its maker: donate@korvex.example (PayPal)"_s);
    const int donationInk = lastInkedColumn(row, 128, row.width(), black);
    QVERIFY2(qAbs(donationInk - donationEnd) <= 4, qPrintable(u"%1, not %2"_s.arg(donationInk).arg(donationEnd)));

    korvex.terminate();
    QVERIFY(korvex.waitForFinished(10000));
}

QTEST_MAIN(TestKorvexWindow)
#include "tst_korvexwindow.moc"
