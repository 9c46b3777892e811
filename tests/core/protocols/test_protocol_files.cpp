/*
 * Tests the protocol file reader and writer. parseProtocolFile reads raw bytes for a given panel
 * type and names the given file in its messages; readProtocolFile does the same from disk.
 * formatProtocolFile with protocolFileHeaderLines writes a file, and readProtocolFileHeader with
 * unreadSettingNotes turns description lines into settings. From the data, the first line counts
 * itself plus the description lines, and the next count line counts itself plus a column-heading
 * line that is ignored. So "1\n2147483647" announces 2147483646 steps. Failed reads must name the
 * file and line, say how many steps were kept, and quote file text with NUL bytes escaped.
 */
#include "protocols/protocol_design.h"
#include "protocols/protocol_file.h"
#include "protocols/protocol_file_header.h"
#include "test_main.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

// Registers the list type so it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<kez::ProtocolStep>)

namespace {

// The literal's bytes, NUL bytes included.
template <qsizetype N> QByteArray bytes(const char (&text)[N]) {
    // N - 1 drops only the literal's terminating NUL and keeps embedded ones. Building from a bare
    // const char* would stop at the first NUL.
    return QByteArray(text, N - 1);
}

} // namespace

class TestProtocolFiles : public QObject {
    Q_OBJECT

    // The reader's messages are checked in English, as kezctl prints them.
    InterfaceTranslation m_english;

private slots:
    // Every expected message below is in English, so the English translation is installed once
    // before any test runs.
    void initTestCase() { QVERIFY(m_english.install(InterfaceLanguage::English)); }

    void readsWellFormedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QList<ProtocolStep>>("steps");
        // The first count is 3: its own line plus two description lines. The step count is 4: the
        // "anything" heading line plus three steps.
        QTest::newRow("two description lines, CR LF")
            << QByteArray("3\r\nWarm-up set\r\nfor juniors\r\n4\r\nanything\r\n1,1\r\nN2,7\r\n4,20\r\n")
            << QStringList{"Warm-up set", "for juniors"}
            << QList<ProtocolStep>{{false, 1, 1}, {true, 2, 7}, {false, 4, 20}};
        // The byte-order mark is skipped. A first count of 1 means no description, the step count
        // of 3 announces two steps after an empty heading line, and the last step is read without
        // a final line end.
        QTest::newRow("no description, LF, byte-order mark, no final line end")
            << QByteArray("\xEF\xBB\xBF"
                          "1\n3\n\n1,1\n1,1")
            << QStringList{} << QList<ProtocolStep>{{false, 1, 1}, {false, 1, 1}};
        // A step count of 1 announces zero steps, and the file may end right there without a
        // heading line.
        QTest::newRow("no steps announced") << QByteArray("1\n1\n") << QStringList{} << QList<ProtocolStep>{};
        // A negative count reads as no steps rather than an error.
        QTest::newRow("negative step count")
            << QByteArray("1\n-5\n") << QStringList{} << QList<ProtocolStep>{};
        // Blank lines, and lines of only spaces, after the last announced step are ignored and are
        // not taken as extra step lines.
        QTest::newRow("empty lines after the steps")
            << QByteArray("1\n2\nx\nN3,3\n\n  \r\n\n") << QStringList{} << QList<ProtocolStep>{{true, 3, 3}};
        // Text that is not UTF-8 is the Chinese code page of the files' home systems.
        QTest::newRow("a GBK description")
            << QByteArray("2\n\xD1\xB5\xC1\xB7\xBC\xC6\xBB\xAE\n2\n\n1,5\n")
            << QStringList{QStringLiteral("训练计划")} << QList<ProtocolStep>{{false, 1, 5}};
        QTest::newRow("a UTF-8 description stays UTF-8")
            << QStringLiteral("2\n训练计划 é\n2\n\n1,5\n").toUtf8()
            << QStringList{QStringLiteral("训练计划 é")} << QList<ProtocolStep>{{false, 1, 5}};
        // A byte that starts no character must not take the line end with it.
        QTest::newRow("a stray 8-bit byte before a line end")
            << QByteArray("2\ncaf\xE9\n2\n\n1,5\n") << QStringList{QStringLiteral("caf\uFFFD")}
            << QList<ProtocolStep>{{false, 1, 5}};
        // 10000 announces 9999 steps, the most allowed; the error rows below show 10001 being
        // refused.
        QTest::newRow("the most steps a file may hold")
            << QByteArray("1\n10000\n\n") + QByteArray("1,1\n").repeated(9999) << QStringList{}
            << QList<ProtocolStep>(9999, ProtocolStep{false, 1, 1});
    }
    // Every row must parse cleanly for the 80-light panel; the reader's error is printed if it
    // does not.
    void readsWellFormedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, description);
        QFETCH(QList<ProtocolStep>, steps);
        const ProtocolFileRead read = parseProtocolFile(bytes, PanelType80, "a.kzp");
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.contents.description, description);
        QCOMPARE(read.contents.steps, steps);
    }

    // message only has to appear somewhere in the error. stepsRead is how many steps were kept
    // before the fault, and it must also appear in the error text.
    void badFilesNameTheLineAndKeepTheStepsRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stepsRead");
        QTest::newRow("empty") << QByteArray() << 0 << "a.kzp, line 1: the file is empty" << 0;
        QTest::newRow("first count not a number") << QByteArray("x\n1\n") << 0 << "a.kzp, line 1: 'x'" << 0;
        QTest::newRow("first count zero") << QByteArray("0\n1\n") << 0 << "a.kzp, line 1:" << 0;
        QTest::newRow("hostile description count")
            << QByteArray("2000000000\n") << 0 << "a.kzp, line 2: the file ends before the step count" << 0;
        QTest::newRow("step count not a number")
            << QByteArray("2\nabc\nseven\n") << 0 << "a.kzp, line 3: 'seven' is not a step count" << 0;
        // 2147483647 minus the heading line is 2147483646 steps. That is over 9,999, so the file
        // is refused at its count line before any step is read.
        QTest::newRow("hostile step count")
            << QByteArray("1\n2147483647\n\n1,1\n") << 0
            << "a.kzp, line 2: the file announces 2147483646 steps; a protocol file holds at most 9,999" << 0;
        QTest::newRow("one step too many") << QByteArray("1\n10001\n\n") + QByteArray("1,1\n").repeated(10000)
                                           << 0 << "a.kzp, line 2: the file announces 10000 steps" << 0;
        // A number is its whole field: a NUL byte does not end it early.
        QTest::newRow("NUL inside L") << bytes("1\n3\n\n1,1\n1,1\0"
                                               "0\n")
                                      << 0 << "a.kzp, line 5: '1,1\\x000' is not a step" << 1;
        QTest::newRow("NUL after L") << bytes("1\n2\n\n1,1\0\n") << 0
                                     << "a.kzp, line 4: '1,1\\x00' is not a step" << 0;
        QTest::newRow("NUL inside the description count") << bytes("1\0"
                                                                   "2\n2\n\n1,1\n")
                                                          << 0 << "a.kzp, line 1: '1\\x002'" << 0;
        QTest::newRow("NUL inside the step count")
            << bytes("1\n2\0"
                     "0\n\n1,1\n")
            << 0 << "a.kzp, line 2: '2\\x000' is not a step count" << 0;
        // Only the line and the quoted field are checked here, not the file name.
        QTest::newRow("NUL as Q") << bytes("1\n2\n\nN\0,1\n") << 0 << "line 4: 'N\\x00,1'" << 0;
        // UTF-16 is refused as a whole, before its NUL bytes could reach a message.
        QTest::newRow("UTF-16 LE with byte-order mark") << bytes("\xFF\xFE"
                                                                 "1\0\n\0"
                                                                 "2\0\n\0\n\0"
                                                                 "1\0,\0"
                                                                 "1\0\n\0")
                                                        << 0 << "a.kzp, line 1: the file is UTF-16 text" << 0;
        QTest::newRow("UTF-16 BE with byte-order mark") << bytes("\xFE\xFF\0"
                                                                 "1\0\n")
                                                        << 0 << "a.kzp, line 1: the file is UTF-16 text" << 0;
        QTest::newRow("UTF-16 LE without byte-order mark")
            << bytes("1\0\n\0"
                     "1\0\n\0")
            << 0 << "a.kzp, line 1: the file is UTF-16 text" << 0;
        QTest::newRow("UTF-32 LE with byte-order mark") << bytes("\xFF\xFE\0\0"
                                                                 "1\0\0\0\n\0\0\0")
                                                        << 0 << "a.kzp, line 1: the file is UTF-32 text" << 0;
        QTest::newRow("UTF-32 BE with byte-order mark") << bytes("\0\0\xFE\xFF\0\0\0"
                                                                 "1")
                                                        << 0 << "a.kzp, line 1: the file is UTF-32 text" << 0;
        QTest::newRow("UTF-32 LE without byte-order mark")
            << bytes("1\0\0\0\n\0\0\0") << 0 << "a.kzp, line 1: the file is UTF-32 text" << 0;
        // The announced count holds: more step lines than it says are refused, naming both.
        QTest::newRow("more step lines than announced")
            << QByteArray("1\n4\n\n1,1\n2,2\n3,3\n\n4,4\nN1,2\n") << 0
            << "a.kzp, line 8: the file announces 3 steps but holds 5 step lines; correct the step count "
               "on line 2"
            << 3;
        // Text after the steps counts as a step line, so "garbage" makes two lines where one was
        // announced; the one good step is kept.
        QTest::newRow("text after the steps") << QByteArray("1\n2\nx\nN3,3\ngarbage\n") << 0
                                              << "line 5: the file announces 1 steps but holds 2" << 1;
        QTest::newRow("a step line where none is announced")
            << QByteArray("1\n1\n\n1,1\n") << 0 << "line 4: the file announces 0 steps but holds 1" << 0;
        QTest::newRow("a name over 100 characters")
            << "3\nfor juniors\nname: " + QByteArray(101, 'x') + "\n2\n\n1,1\n"
            << 0
            << "a.kzp, line 3: the name is 101 characters long; a protocol's name is at most 100 characters"
            << 0;
        // The description is the two lines joined with a line end: 65000 + 1 + 600 = 65601 bytes,
        // over the 65536 limit.
        QTest::newRow("a description over 64 KB")
            << "3\ndescription: " + QByteArray(65000, 'x') + "\n" + QByteArray(600, 'y') + "\n2\n\n1,1\n"
            << 0
            << "a.kzp, line 2: the description takes 65601 bytes; a protocol's description is at most "
               "65536 bytes (64 KB)"
            << 0;
        QTest::newRow("description lines past any description")
            << "7000\n" + (QByteArray(99, 'x') + '\n').repeated(6000) << 0
            << "a.kzp, line 5244: the description lines from line 2 on hold more than 524288 characters" << 0;
        QTest::newRow("short file") << QByteArray("1\n4\n\n1,1\n2,2\n") << 0
                                    << "announces 3 steps but ends early" << 2;
        QTest::newRow("Q not a number")
            << QByteArray("1\n3\n\n1,1\nx,2\n") << 0 << "line 5: 'x,2' is not a step" << 1;
        QTest::newRow("L not a number")
            << QByteArray("1\n3\n\n1,1\n1,y\n") << 0 << "line 5: '1,y' is not a step" << 1;
        // With panel 0, the range named is Q 1..4, L 1..20; with panel 1 below, it is Q 1..2, L
        // 1..16.
        QTest::newRow("light off the 80 panel")
            << QByteArray("1\n3\n\n1,1\n5,1\n") << 0
            << "line 5: light 5,1 is not on this panel (Q 1..4, L 1..20)" << 1;
        QTest::newRow("light off a 32 panel")
            << QByteArray("1\n2\n\n3,1\n") << 1 << "line 4: light 3,1 is not on this panel (Q 1..2, L 1..16)"
            << 0;
        QTest::newRow("L 17 on a 32 panel") << QByteArray("1\n2\n\nN1,17\n") << 2 << "light 1,17" << 0;
        // The quoted text keeps %1 and %2 as typed; they are not filled in as message arguments.
        QTest::newRow("placeholders in the text stay as typed")
            << QByteArray("1\n3\n\n1,1\n%1,%2\n") << 0 << "line 5: '%1,%2' is not a step" << 1;
        QTest::newRow("L zero") << QByteArray("1\n2\n\n1,0\n") << 0 << "light 1,0" << 0;
    }
    // Each bad file is read against the row's panel. The error must hold the row's message and the
    // count of kept steps, and no raw NUL may pass into it.
    void badFilesNameTheLineAndKeepTheStepsRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, panel);
        QFETCH(QString, message);
        QFETCH(int, stepsRead);
        const ProtocolFileRead read = parseProtocolFile(bytes, panel, "a.kzp");
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains(message), qPrintable(read.error));
        QCOMPARE(read.contents.steps.size(), stepsRead);
        QVERIFY2(read.error.contains(QStringLiteral("%1 of the file's steps were read").arg(stepsRead)),
                 qPrintable(read.error));
        QVERIFY2(!read.error.contains(QChar(0)), qPrintable(read.error)); // quoted file text is escaped
    }

    // A file larger than any protocol file is refused from its head, for the first fault in it
    // or else for its size.
    void aFileTooLargeIsRefusedFromItsHead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray threeMegabytes(3 * 1024 * 1024, 'x');
        QTest::newRow("a description of many lines")
            << "200000\n" + (QByteArray(99, 'x') + '\n').repeated(30000) + "2\n\n1,1\n"
            << "line 5244: the description lines from line 2 on hold more than 524288 characters";
        QTest::newRow("a description of one line") << "2\n" + threeMegabytes + "\n2\n\n1,1\n"
                                                   << "line 2: the file is larger than 2 MB";
        // The steps themselves are valid, so the only fault is the size, added by the trailing
        // line ends.
        QTest::newRow("steps followed by megabytes of empty lines")
            << "1\n2\n\n1,1\n" + QByteArray(3 * 1024 * 1024, '\n') << "the file is larger than 2 MB";
        QTest::newRow("one line without a line end")
            << threeMegabytes << "line 1: the file is larger than 2 MB";
    }
    // The bytes go through a temporary file, so readProtocolFile's reading from disk, and the size
    // limit applied there, is exercised.
    void aFileTooLargeIsRefusedFromItsHead() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile file(dir.filePath("large.kzp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const ProtocolFileRead read = readProtocolFile(file.fileName(), PanelType80);
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains(message), qPrintable(read.error));
    }

    // The longest name and description a protocol takes go out in a file and come back whole,
    // even a description of one character per line; one character more is refused.
    void theLongestNameAndDescriptionComeBack() {
        DesignedProtocol protocol;
        // 100 characters: Chinese ones (three bytes each) and one outside the basic plane.
        protocol.name = QString(99, QChar(0x8BAD)) + QString::fromUcs4(U"\U0001F3C3");
        // 32768 x's joined by 32767 line ends make 65535 bytes, and the final 'y' makes exactly
        // 65536.
        protocol.description = QStringList(32768, QStringLiteral("x")).join('\n') + QLatin1Char('y');
        QCOMPARE(protocolDescriptionBytes(protocol.description), MaxProtocolDescriptionBytes);
        protocol.interval = 450;
        protocol.randomMin = 400;
        protocol.randomMax = 500;
        protocol.steps = {{false, 1, 1}};
        // Written and read back; the header lines are then turned back into a name and a
        // description.
        const QByteArray bytes = formatProtocolFile(protocolFileHeaderLines(protocol), protocol.steps);
        const ProtocolFileRead read = parseProtocolFile(bytes, PanelType80, "x.kzp");
        QVERIFY2(read.ok(), qPrintable(read.error));
        const ProtocolFileHeader header = readProtocolFileHeader(read.contents.description);
        QCOMPARE(*header.name, protocol.name);
        QCOMPARE(header.description.join('\n'), protocol.description);

        // Each copy adds one character to just one field, so each is refused for that field alone.
        DesignedProtocol longer = protocol;
        longer.name += QLatin1Char('x');
        QVERIFY(!parseProtocolFile(formatProtocolFile(protocolFileHeaderLines(longer), longer.steps),
                                   PanelType80, "x.kzp")
                     .ok());
        longer = protocol;
        longer.description += QLatin1Char('x');
        QVERIFY(!parseProtocolFile(formatProtocolFile(protocolFileHeaderLines(longer), longer.steps),
                                   PanelType80, "x.kzp")
                     .ok());
    }

    // The error must include the path that could not be opened.
    void aMissingFileIsNamed() {
        const ProtocolFileRead read = readProtocolFile("/no/such/folder/p.kzp", PanelType80);
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains("/no/such/folder/p.kzp"), qPrintable(read.error));
    }

    void writtenFilesReadBackWithTheirParameters() {
        DesignedProtocol protocol;
        // The quote, percent sign and backslash check that the name is written and read back as
        // typed.
        protocol.name = "It's 100% \\ fine";
        protocol.description = "first line\n  indented: second\n";
        protocol.mode = 7;
        protocol.interval = 620;
        protocol.randomMin = 300;
        protocol.randomMax = 900;
        protocol.intensity = 4;
        protocol.goColour = 3;
        protocol.goCustom1 = -2147483633;
        protocol.goCustom2 = 0x123456;
        protocol.noGoColour = 4;
        protocol.noGoCustom1 = 255;
        protocol.noGoCustom2 = 0;
        protocol.adjacencyX = -2;
        protocol.adjacencyY = 1;
        protocol.steps = {{false, 1, 1}, {true, 4, 20}, {false, 4, 20}};

        const QByteArray bytes = formatProtocolFile(protocolFileHeaderLines(protocol), protocol.steps);
        QVERIFY(bytes.startsWith("13\r\nname: It's 100% \\ fine\r\n"));
        const ProtocolFileRead read = parseProtocolFile(bytes, PanelType80, "x.kzp");
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.contents.steps, protocol.steps);
        const ProtocolFileHeader header = readProtocolFileHeader(read.contents.description);
        QVERIFY(header.unreadLines.isEmpty());
        QCOMPARE(*header.name, protocol.name);
        QCOMPARE(header.description.join('\n'), protocol.description);
        // applyTo fills a ProtocolParameters from the header's settings. It is compared with the
        // ProtocolParameters part of the protocol, which the static_cast selects.
        ProtocolParameters back;
        header.applyTo(back);
        QCOMPARE(back, static_cast<const ProtocolParameters&>(protocol));
    }

    // A setting line whose value cannot be used is kept as description text and named; the
    // lines around it still apply. `interval: 700` follows every bad line to show that.
    void unusableSettingLinesStayText_data() {
        // Each line is read together with "interval: 700" after it. The interval must still be
        // applied, and no other setting may be picked up from the line.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("note"); // empty: the line is free text, not a setting
        QTest::newRow("free text") << "Warm-up set" << QString();
        QTest::newRow("unknown key") << "note: for juniors" << QString();
        QTest::newRow("mode out of range")
            << "mode: 9"
            << "a.kzp, line 2: 'mode: 9' was not read as a setting (a mode is 0..7)";
        QTest::newRow("another program's text") << "mode: fast reactions"
                                                << "'mode: fast reactions' was not read";
        QTest::newRow("NUL inside a number") << QStringLiteral("mode: 1") + QChar(0) + "9"
                                             << "'mode: 1\\x009' was not read";
        QTest::newRow("interval not a number") << "interval: fast"
                                               << "(an interval is 100..9990 ms)";
        QTest::newRow("random without a range") << "random: 400"
                                                << "'random: 400' was not read";
        QTest::newRow("random minimum above maximum") << "random: 900-300"
                                                      << "MIN not above MAX";
        // 99999999999 is too large for a colour value, so the whole go line stays as text.
        QTest::newRow("go colour value too wide") << "go: 0 1 99999999999"
                                                  << "(a colour is a code 0..4";
        QTest::newRow("adjacency out of range") << "adjacency: 3 0"
                                                << "(an adjacency is X Y, each -2..2)";
        QTest::newRow("panel type unknown") << "panel: 3"
                                            << "(a panel type is 0, 1 or 2)";
    }
    void unusableSettingLinesStayText() {
        QFETCH(QString, line);
        QFETCH(QString, note);
        // The bad line stays in the description on its own; "interval: 700" is taken out of the
        // description as a setting.
        const ProtocolFileHeader header = readProtocolFileHeader({line, "interval: 700"});
        QCOMPARE(header.description, QStringList{line});
        QCOMPARE(header.interval, std::optional<int>(700));
        QVERIFY(!header.mode && !header.randomMin && !header.randomMax && !header.goColour &&
                !header.adjacencyX && !header.panelType);
        const QStringList notes = unreadSettingNotes(header, "a.kzp");
        // Free text and unknown keys give no note. A setting with a bad value gives exactly one
        // note, and quoted NUL bytes are escaped in it.
        QCOMPARE(notes.size(), note.isEmpty() ? 0 : 1);
        if (!note.isEmpty()) {
            QVERIFY2(notes[0].contains(note), qPrintable(notes[0]));
            QVERIFY(!notes[0].contains(QChar(0)));
        }
    }

    // A .kzp file is read by other clinics and other programs: what it holds does not depend on
    // the language of the interface that exported it.
    void anExportIsTheSameInEitherLanguage() {
        DesignedProtocol protocol;
        protocol.name = QStringLiteral("热身 Warm-up");
        protocol.description = QStringLiteral("少年组\nfor juniors");
        protocol.panelType = PanelType32Landscape;
        protocol.mode = 6;
        protocol.interval = 450;
        protocol.randomMin = 400;
        protocol.randomMax = 500;
        protocol.noGoColour = 1;
        protocol.adjacencyX = 1;
        protocol.steps = {{false, 1, 1}, {true, 2, 16}};
        // The expected bytes show CR LF line ends, the first count of 12 (its own line plus 11
        // header lines), and a step count of 3 covering the "(Q,L)" heading and two steps, with N
        // marking the no-go step. Intensity 10 and "go: 0 0 0" are written although the test does
        // not set them.
        const QByteArray expected = QStringLiteral("12\r\nname: 热身 Warm-up\r\npanel: 2\r\n"
                                                   "description: 少年组\r\ndescription: for juniors\r\n"
                                                   "mode: 6\r\ninterval: 450\r\nrandom: 400-500\r\n"
                                                   "intensity: 10\r\ngo: 0 0 0\r\nnogo: 1 0 0\r\n"
                                                   "adjacency: 1 0\r\n3\r\n(Q,L)\r\n1,1\r\nN2,16\r\n")
                                        .toUtf8();
        const auto exported = [&protocol] {
            return formatProtocolFile(protocolFileHeaderLines(protocol), protocol.steps);
        };
        // The English error for an empty file is kept, so the Chinese one can be shown to differ
        // below.
        const QString englishMessage = parseProtocolFile(QByteArray(), PanelType80, "a.kzp").error;
        QCOMPARE(exported(), expected);

        InterfaceTranslation chinese;
        QVERIFY(chinese.install(InterfaceLanguage::Chinese));
        // The Chinese interface is really in force: the reader's messages changed language.
        const QString chineseMessage = parseProtocolFile(QByteArray(), PanelType80, "a.kzp").error;
        QVERIFY2(chineseMessage != englishMessage, qPrintable(chineseMessage));
        QCOMPARE(exported(), expected);
        // The export is read back on the panel it names, and the steps come back unchanged.
        const ProtocolFileRead read = parseProtocolFile(exported(), PanelType32Landscape, "x.kzp");
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.contents.steps, protocol.steps);
    }

    void everyUnusableLineIsNamedOnce() {
        const ProtocolFileHeader header =
            readProtocolFileHeader({"name: Drill", "mode: 12", "panel: 1", "intensity: 0", "mode: 3"});
        QCOMPARE(*header.name, QStringLiteral("Drill"));
        QCOMPARE(header.panelType, std::optional<int>(PanelType32Portrait));
        QCOMPARE(header.mode, std::optional<int>(3));
        QCOMPARE(header.description, (QStringList{"mode: 12", "intensity: 0"}));
        QCOMPARE(
            unreadSettingNotes(header, "a.kzp"),
            (QStringList{"a.kzp, line 3: 'mode: 12' was not read as a setting (a mode is 0..7); it stays "
                         "in the description.",
                         "a.kzp, line 5: 'intensity: 0' was not read as a setting (an intensity is "
                         "1..10); it stays in the description."}));
    }
};

KEZ_TEST_GUILESS_MAIN(TestProtocolFiles)
#include "test_protocol_files.moc"
