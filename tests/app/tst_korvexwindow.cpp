#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Caption = u"KORVEX v1.0 - mobile language pack editor"_s;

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

    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_display;
    QString m_xwininfo;
};

void TestKorvexWindow::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    m_xwininfo = QStandardPaths::findExecutable(u"xwininfo"_s);
    if (xvfb.isEmpty() || m_xwininfo.isEmpty())
        QSKIP("Xvfb and xwininfo are needed (scripts/install-deps installs them)");
    QVERIFY(m_dir.isValid());

    // The server picks a free display number itself and writes it to standard output.
    // Without -noreset it resets whenever its last client leaves, and a client that
    // connects during the reset is turned away.
    m_server.setProgram(xvfb);
    m_server.setArguments({u"-displayfd"_s, u"1"_s, u"-noreset"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s,
                           u"0"_s, u"1280x1024x24"_s});
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.setStandardErrorFile(m_dir.filePath(u"Xvfb.log"_s));
    m_server.start();
    QVERIFY2(m_server.waitForStarted(), qPrintable(m_server.errorString()));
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
    const QString number = m_display.mid(1);
    QVERIFY(!QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)));
    QVERIFY(!QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)));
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

    korvex.terminate();
    QVERIFY(korvex.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestKorvexWindow)
#include "tst_korvexwindow.moc"
