// TMX memories: golden bytes of the writer with the units it must leave out, the reader
// on files as the translation tools write them, and the files it refuses with the line it
// names, among them entity declarations that would expand or fetch something.

#include "RuntimeErrors.h"
#include "TmxFormat.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString FileName = u"old.tmx"_s;

// The document as a test can compare it: the source language, then per unit its tuid,
// its line and each variant as language=[text].
QString described(const TmxDocument &document)
{
    QString text = document.sourceLanguage;
    for (const TmxUnit &unit : document.units) {
        text += u'\n' + unit.id + u'@' + QString::number(unit.line);
        for (const TmxVariant &variant : unit.variants)
            text += u' ' + variant.language + u"=["_s + variant.text + u']';
    }
    return text;
}

// The message of the run-time error the reader raises, or an empty text when it reads the file.
QString errorOf(const QByteArray &bytes)
{
    try {
        ReadTmx(bytes, FileName);
    } catch (const RuntimeError &error) {
        return error.message();
    }
    return QString();
}

TmxUnit unit(const QString &id, const QString &source, const QString &translation)
{
    return {id, 0, {{u"en"_s, source}, {u"ru"_s, translation}}};
}

const char GoldenTmx[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4">
  <header creationtool="KORVEX" creationtoolversion="1.0" datatype="plaintext" segtype="sentence" adminlang="en" srclang="en" o-tmf="KORVEX"/>
  <body>
    <tu tuid="1">
      <tuv xml:lang="en"><seg>OK</seg></tuv>
      <tuv xml:lang="ru"><seg>Да</seg></tuv>
    </tu>
    <tu tuid="2">
      <tuv xml:lang="en"><seg>a&lt;b &amp; "c" &gt; d</seg></tuv>
      <tuv xml:lang="ru"><seg>две
строки&#13;и	табуляция 😀</seg></tuv>
    </tu>
    <tu>
      <tuv xml:lang="en"><seg>  spaces  </seg></tuv>
      <tuv xml:lang="ru"><seg></seg></tuv>
    </tu>
    <tu tuid="x&quot;y">
      <tuv xml:lang="en"><seg>Quote</seg></tuv>
      <tuv xml:lang="ru"><seg>Кавычка</seg></tuv>
    </tu>
  </body>
</tmx>
)";

} // namespace

class TmxFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void writesGoldenBytesAndLeavesOutWhatXmlCannotCarry();
    void readsFilesOfTranslationTools_data();
    void readsFilesOfTranslationTools();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void refusesExternalEntityWithoutOpeningIt();
    void keepsNoStackForDeepNesting();
};

void TmxFormatTest::writesGoldenBytesAndLeavesOutWhatXmlCannotCarry()
{
    TmxDocument document;
    document.sourceLanguage = u"en"_s;
    document.units = {
        unit(u"1"_s, u"OK"_s, u"Да"_s),
        unit(u"2"_s, u"a<b & \"c\" > d"_s, u"две\nстроки\rи\tтабуляция \U0001F600"_s),
        unit(u"3"_s, u"lone"_s, u"half \xD83D of a pair"_s),
        unit(QString(), u"  spaces  "_s, QString()),
        unit(u"5"_s, u"bell"_s, u"ring\x07"_s),
        unit(u"x\"y"_s, u"Quote"_s, u"Кавычка"_s),
        unit(u"7\x01"_s, u"id"_s, u"with a control character"_s),
    };
    std::vector<qsizetype> leftOut = {99};
    const QByteArray bytes = SaveTmx(document, leftOut);
    QCOMPARE(bytes, QByteArray(GoldenTmx));
    QCOMPARE(leftOut, (std::vector<qsizetype>{2, 4, 6}));
    QCOMPARE(SaveTmx(document), bytes);
}

void TmxFormatTest::readsFilesOfTranslationTools_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("OmegaT: the document type of TMX 1.1, lang, props and notes beside the variants") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE tmx SYSTEM \"tmx11.dtd\">\n"
        "<tmx version=\"1.1\">\n"
        "  <header creationtool=\"OmegaT\" o-tmf=\"OmegaT TMX\" adminlang=\"EN-US\" datatype=\"plaintext\"\n"
        "    creationtoolversion=\"6.0.0\" segtype=\"sentence\" srclang=\"EN-US\"/>\n"
        "  <body>\n"
        "<!-- Default translations -->\n"
        "    <tu>\n"
        "      <tuv lang=\"EN-US\">\n"
        "        <seg>Delete all?</seg>\n"
        "      </tuv>\n"
        "      <tuv lang=\"RU\" changeid=\"me\" changedate=\"20250101T120000Z\">\n"
        "        <seg>Удалить всё?</seg>\n"
        "      </tuv>\n"
        "    </tu>\n"
        "    <tu>\n"
        "      <prop type=\"file\">ui.po</prop>\n"
        "      <note>An alternative translation</note>\n"
        "      <tuv lang=\"EN-US\"><seg>Save</seg></tuv>\n"
        "      <tuv lang=\"RU\"><note>n</note><seg>Сохранить</seg></tuv>\n"
        "    </tu>\n"
        "  </body>\n"
        "</tmx>\n") << u"EN-US\n@8 EN-US=[Delete all?] RU=[Удалить всё?]\n@16 EN-US=[Save] RU=[Сохранить]"_s;
    QTest::newRow("Weblate through translate-toolkit: one line, notes after the variants, no tuid")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n"
                      "<tmx version=\"1.4\"><header adminlang=\"en\" creationtool=\"Translate Toolkit\" "
                      "creationtoolversion=\"3.13\" datatype=\"PlainText\" o-tmf=\"UTF-8\" segtype=\"sentence\" "
                      "srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>Hello</seg></tuv><tuv xml:lang=\"cs\">"
                      "<seg>Ahoj</seg></tuv><note>greeting</note></tu><tu><tuv xml:lang=\"en\"><seg>Bye</seg></tuv>"
                      "<tuv xml:lang=\"cs\"><seg>Nashle</seg></tuv></tu></body></tmx>")
        << u"en\n@2 en=[Hello] cs=[Ahoj]\n@2 en=[Bye] cs=[Nashle]"_s;
    QTest::newRow("Poedit: version 1.4b, order mark, CR LF, regions in the languages, tuids")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<tmx version=\"1.4b\">\r\n"
                      "<header creationtool=\"Poedit\" creationtoolversion=\"3.4\" segtype=\"sentence\" "
                      "o-tmf=\"Poedit TM\" adminlang=\"en\" srclang=\"en-US\" datatype=\"plaintext\"/>\r\n"
                      "<body>\r\n"
                      "<tu tuid=\"17\">\r\n"
                      "<tuv xml:lang=\"en-US\"><seg>Two\r\nlines</seg></tuv>\r\n"
                      "<tuv xml:lang=\"ru-RU\"><seg>Две\r\nстроки</seg></tuv>\r\n"
                      "</tu>\r\n"
                      "</body>\r\n"
                      "</tmx>\r\n")
        << u"en-US\n17@5 en-US=[Two\nlines] ru-RU=[Две\nстроки]"_s;
    QTest::newRow("Trados: UTF-16 with an order mark, srclang *all*") << [] {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                  u"<tmx version=\"1.4\"><header srclang=\"*all*\" creationtool=\"SDL\" "
                                  u"creationtoolversion=\"1\" datatype=\"xml\" segtype=\"sentence\" "
                                  u"adminlang=\"en-US\" o-tmf=\"SDL TM8 Format\"/>\n<body>\n"
                                  u"<tu tuid=\"welcome\"><tuv xml:lang=\"de-DE\"><seg>Willkommen</seg></tuv>"
                                  u"<tuv xml:lang=\"en-US\"><seg>Welcome</seg></tuv></tu>\n"
                                  u"</body></tmx>"_s));
    }() << u"*all*\nwelcome@4 de-DE=[Willkommen] en-US=[Welcome]"_s;
    QTest::newRow("inline codes left out with what they hold, highlights kept with their text")
        << QByteArray("<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
                      "<tu tuid=\"3\"><tuv xml:lang=\"en\"><seg>Press <bpt i=\"1\" x=\"1\">&lt;b&gt;</bpt>OK"
                      "<ept i=\"1\">&lt;/b&gt;</ept>, <ph x=\"2\">{0}<sub>note</sub></ph>"
                      "<it pos=\"begin\">&lt;i&gt;</it><ut>&lt;u&gt;</ut> <hi type=\"bold\">now <hi>and</hi> "
                      "here</hi>.</seg></tuv></tu>\n"
                      "</body></tmx>")
        << u"en\n3@2 en=[Press OK,  now and here.]"_s;
    QTest::newRow("references, CDATA, a CR written as a reference and spaces at the edges")
        << QByteArray("<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
                      "<tu tuid=\"4\"><tuv xml:lang=\"en\"><seg>  a &amp; &lt;b&gt; &#x1F600;&#13;\n"
                      "<![CDATA[<raw> & ]]>  </seg></tuv></tu>\n"
                      "</body></tmx>")
        << u"en\n4@2 en=[  a & <b> \U0001F600\r\n<raw> &   ]"_s;
    QTest::newRow("a tu without variants, an empty segment and elements that TMX does not know")
        << QByteArray("<tmx version=\"1.4\"><header srclang=\"en\"><prop type=\"x\">y</prop></header>\n"
                      "<extension/><body><tu tuid=\"1\"/>\n"
                      "<other><tu tuid=\"hidden\"/></other>\n"
                      "<tu tuid=\"2\"><tuv xml:lang=\"en\"><seg/></tuv></tu></body></tmx>")
        << u"en\n1@2\n2@4 en=[]"_s;
    QTest::newRow("a memory without a body")
        << QByteArray("<tmx version=\"1.4\"><header srclang=\"de\"/></tmx>") << u"de"_s;
}

void TmxFormatTest::readsFilesOfTranslationTools()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(described(ReadTmx(bytes, FileName)), expected);
}

void TmxFormatTest::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray header = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    QTest::newRow("an empty file") << QByteArray() << u"old.tmx:1: the file is empty"_s;
    QTest::newRow("another root element") << QByteArray("<?xml version=\"1.0\"?>\n\n<xliff version=\"1.2\"/>")
                                          << u"old.tmx:3: the root element is <xliff>, not <tmx>"_s;
    QTest::newRow("no header, told at the root element")
        << QByteArray("<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n<body/>\n</tmx>")
        << u"old.tmx:2: the <tmx> has no <header>, which names its source language"_s;
    QTest::newRow("a header without srclang")
        << QByteArray("<tmx>\n<header creationtool=\"x\"/>\n</tmx>")
        << u"old.tmx:2: the <header> has no srclang, the language of the sources"_s;
    QTest::newRow("a variant without its language")
        << header + "<tu>\n<tuv xml:lang=\"en\"><seg>a</seg></tuv>\n<tuv><seg>b</seg></tuv></tu></body></tmx>"
        << u"old.tmx:5: the <tuv> has no xml:lang, the language of its text"_s;
    QTest::newRow("a variant without its segment")
        << header + "<tu>\n<tuv xml:lang=\"en\">\n<note>a</note>\n</tuv></tu></body></tmx>"
        << u"old.tmx:4: the <tuv> has no <seg>, the text itself"_s;
    QTest::newRow("a segment left open, told where it opens")
        << header + "<tu><tuv xml:lang=\"en\"><seg>a\n\nb</tuv></tu></body></tmx>"
        << u"old.tmx:3: the <seg> opened here is closed by </tuv>; an element ends with the tag of its own name"_s;
    QTest::newRow("a file cut short")
        << header + "<tu tuid=\"1\">\n<tuv xml:lang=\"en\"><seg>a</seg></tuv>\n"
        << u"old.tmx:3: the file ends before the <tu> opened here is closed; is it cut short?"_s;
    QTest::newRow("a lone ampersand")
        << header + "<tu><tuv xml:lang=\"en\">\n<seg>Tom & Jerry</seg></tuv></tu>"
        << u"old.tmx:4: a lone \"&\", which starts an entity in XML: write it as \"&amp;\""_s;
    QTest::newRow("an HTML entity without a document type")
        << header + "<tu><tuv xml:lang=\"en\">\n<seg>a&nbsp;b</seg></tuv></tu></body></tmx>"
        << u"old.tmx:4: \"&nbsp;\" is no entity that XML knows (it knows &amp; &lt; &gt; &quot; &apos;): "_s
           u"write the character itself"_s;
    QTest::newRow("an entity of an external document type, which nothing reads")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n<tmx version=\"1.4\">"
                      "<header srclang=\"en\"/><body>\n<tu><tuv xml:lang=\"en\">\n\n<seg>a&nbsp;b</seg></tuv></tu>"
                      "</body></tmx>")
        << u"old.tmx:6: the entity &nbsp; is not declared in the file; external entities are not read"_s;
    QTest::newRow("a byte that is no UTF-8, told at its line")
        << header
               + "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>\n<tu><tuv xml:lang=\"en\"><seg>\xE9</seg>"
                 "</tuv></tu></body></tmx>"
        << u"old.tmx:4: the file is not valid UTF-8"_s;
    QTest::newRow("a control character") << header + "<tu><tuv xml:lang=\"en\">\n<seg>a\x01</seg></tuv></tu>"
                                         << u"old.tmx:4: the control character \\x01, which XML cannot carry: "_s
                                            u"remove it"_s;

    QTest::newRow("an internal entity, however harmless, told at its declaration")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ATTLIST tmx version CDATA \"1.4\">\n"
                      "<!ENTITY brand \"Korvex\">\n]>\n<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\">"
                      "<seg>&brand;</seg></tuv></tu></body></tmx>")
        << u"old.tmx:4: the document type declares an entity; a memory file may not declare entities"_s;
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ENTITY lol0 \"lol\">\n";
    for (int k = 1; k <= 9; ++k)
        laughs += "<!ENTITY lol" + QByteArray::number(k) + " \""
                  + ("&lol" + QByteArray::number(k - 1) + ";").repeated(10) + "\">\n";
    laughs += "]>\n<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>&lol9;</seg></tuv></tu></body>"
              "</tmx>";
    QTest::newRow("a billion laughs") << laughs
                                      << u"old.tmx:3: the document type declares an entity; a memory file may not "_s
                                         u"declare entities"_s;
    QByteArray parameterLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n\n<!ENTITY % p0 \"lol\">\n";
    for (int k = 1; k <= 9; ++k)
        parameterLaughs += "<!ENTITY % p" + QByteArray::number(k) + " \""
                           + ("%p" + QByteArray::number(k - 1) + ";").repeated(10) + "\">\n";
    parameterLaughs += "%p9;\n]>\n<tmx><header srclang=\"en\"/></tmx>";
    QTest::newRow("a billion laughs of parameter entities, on which Qt stops before the document type ends")
        << parameterLaughs
        << u"old.tmx:4: the document type declares an entity; a memory file may not declare entities"_s;
    QTest::newRow("an external entity") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n"
        "<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>&x;</seg></tuv></tu></body>"
        "</tmx>") << u"old.tmx:3: the document type declares an entity; a memory file may not declare entities"_s;
    QTest::newRow("an external parameter entity used in the document type")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!-- settings -->\n"
                      "<!ENTITY % x PUBLIC \"-//x//EN\" \"http://example.invalid/x.dtd\">\n%x;\n]>\n"
                      "<tmx><header srclang=\"en\"/></tmx>")
        << u"old.tmx:4: the document type declares an entity; a memory file may not declare entities"_s;
}

void TmxFormatTest::refusesDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(errorOf(bytes), message);
}

// A reader that opened the entity's file would wait in open() for a writer of the FIFO
// that never comes; after a while the test comes as that writer, so it ends either way.
void TmxFormatTest::refusesExternalEntityWithoutOpeningIt()
{
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray fifo = QFile::encodeName(folder.filePath(u"entity"_s));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ENTITY f SYSTEM \"file://" + fifo
                             + "\">\n<!ENTITY g SYSTEM \"" + fifo + "\">\n]>\n<tmx><header srclang=\"en\"/><body>"
                             + "<tu><tuv xml:lang=\"en\"><seg>&f;&g;</seg></tuv></tu></body></tmx>";
    std::future<QString> reading = std::async(std::launch::async, [&] { return errorOf(bytes); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        const int writer = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        QFAIL("the reader opened the entity's FIFO");
    }
    QCOMPARE(reading.get(),
             u"old.tmx:3: the document type declares an entity; a memory file may not declare entities"_s);
    // Nobody holds the FIFO open for reading: a writer that will not wait finds no reader.
    QCOMPARE(open(fifo.constData(), O_WRONLY | O_NONBLOCK), -1);
    QCOMPARE(errno, ENXIO);
}

void TmxFormatTest::keepsNoStackForDeepNesting()
{
    const int depth = 200000;
    const QByteArray bytes = "<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>"
                             + QByteArray("<hi>").repeated(depth) + "deep" + QByteArray("</hi>").repeated(depth)
                             + "</seg></tuv></tu></body></tmx>";
    QCOMPARE(described(ReadTmx(bytes, FileName)), u"en\n@1 en=[deep]"_s);
}

QTEST_GUILESS_MAIN(TmxFormatTest)
#include "tst_tmxformat.moc"
