#include "protocols/protocol_design.h"
#include "protocols/protocol_file.h"
#include "protocols/protocol_file_header.h"

#include <QtTest>

using namespace kez;

Q_DECLARE_METATYPE(QList<kez::ProtocolStep>)

class TestProtocolFiles : public QObject {
    Q_OBJECT

private slots:
    void readsWellFormedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("description");
        QTest::addColumn<QList<ProtocolStep>>("steps");
        QTest::newRow("two description lines, CR LF")
            << QByteArray("3\r\nWarm-up set\r\nfor juniors\r\n4\r\nanything\r\n1,1\r\nN2,7\r\n4,20\r\n")
            << QStringList{"Warm-up set", "for juniors"}
            << QList<ProtocolStep>{{false, 1, 1}, {true, 2, 7}, {false, 4, 20}};
        QTest::newRow("no description, LF, byte-order mark, no final line end")
            << QByteArray("\xEF\xBB\xBF"
                          "1\n3\n\n1,1\n1,1")
            << QStringList{} << QList<ProtocolStep>{{false, 1, 1}, {false, 1, 1}};
        QTest::newRow("no steps announced") << QByteArray("1\n1\n") << QStringList{} << QList<ProtocolStep>{};
        QTest::newRow("negative step count")
            << QByteArray("1\n-5\n") << QStringList{} << QList<ProtocolStep>{};
        QTest::newRow("lines after the steps are ignored")
            << QByteArray("1\n2\nx\nN3,3\ngarbage\n") << QStringList{} << QList<ProtocolStep>{{true, 3, 3}};
        QTest::newRow("a description in a single-byte code page")
            << QByteArray("2\nGr\xFC\xDF"
                          "e\n2\n\n1,5\n")
            << QStringList{QString::fromLatin1("Gr\xFC\xDF"
                                               "e")}
            << QList<ProtocolStep>{{false, 1, 5}};
    }
    void readsWellFormedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, description);
        QFETCH(QList<ProtocolStep>, steps);
        const ProtocolFileRead read = parseProtocolFile(bytes, PanelType80, "a.kzp");
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.contents.description, description);
        QCOMPARE(read.contents.steps, steps);
    }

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
        QTest::newRow("hostile step count") << QByteArray("1\n2147483647\n\n1,1\n") << 0
                                            << "a.kzp, line 5: the file announces 2147483646 steps" << 1;
        QTest::newRow("short file") << QByteArray("1\n4\n\n1,1\n2,2\n") << 0
                                    << "announces 3 steps but ends early" << 2;
        QTest::newRow("Q not a number")
            << QByteArray("1\n3\n\n1,1\nx,2\n") << 0 << "line 5: 'x,2' is not a step" << 1;
        QTest::newRow("L not a number")
            << QByteArray("1\n3\n\n1,1\n1,y\n") << 0 << "line 5: '1,y' is not a step" << 1;
        QTest::newRow("light off the 80 panel")
            << QByteArray("1\n3\n\n1,1\n5,1\n") << 0
            << "line 5: light 5,1 is not on this panel (Q 1..4, L 1..20)" << 1;
        QTest::newRow("light off a 32 panel")
            << QByteArray("1\n2\n\n3,1\n") << 1 << "line 4: light 3,1 is not on this panel (Q 1..2, L 1..16)"
            << 0;
        QTest::newRow("L 17 on a 32 panel") << QByteArray("1\n2\n\nN1,17\n") << 2 << "light 1,17" << 0;
        QTest::newRow("placeholders in the text stay as typed")
            << QByteArray("1\n3\n\n1,1\n%1,%2\n") << 0 << "line 5: '%1,%2' is not a step" << 1;
        QTest::newRow("L zero") << QByteArray("1\n2\n\n1,0\n") << 0 << "light 1,0" << 0;
    }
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
    }

    void aMissingFileIsNamed() {
        const ProtocolFileRead read = readProtocolFile("/no/such/folder/p.kzp", PanelType80);
        QVERIFY(!read.ok());
        QVERIFY2(read.error.contains("/no/such/folder/p.kzp"), qPrintable(read.error));
    }

    void writtenFilesReadBackWithTheirParameters() {
        DesignedProtocol protocol;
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
        QString error;
        const auto header = readProtocolFileHeader(read.contents.description, &error);
        QVERIFY2(header, qPrintable(error));
        QCOMPARE(*header->name, protocol.name);
        QCOMPARE(header->description.join('\n'), protocol.description);
        ProtocolParameters back;
        header->applyTo(back);
        QCOMPARE(back, static_cast<const ProtocolParameters&>(protocol));
    }

    void headerLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");
        QTest::newRow("free text only") << QStringList{"Warm-up set", "note: for juniors"} << QString();
        QTest::newRow("mode out of range") << QStringList{"x", "mode: 9"} << "line 3: 'mode: 9'";
        QTest::newRow("interval not a number") << QStringList{"interval: fast"} << "line 2:";
        QTest::newRow("random without a range") << QStringList{"random: 400"} << "line 2:";
        QTest::newRow("go colour value too wide") << QStringList{"go: 0 1 99999999999"} << "line 2:";
        QTest::newRow("adjacency out of range") << QStringList{"adjacency: 3 0"} << "line 2:";
    }
    void headerLines() {
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        QString why;
        const auto header = readProtocolFileHeader(lines, &why);
        QCOMPARE(header.has_value(), error.isEmpty());
        if (header) {
            QCOMPARE(header->description, lines); // free text is description, not parameters
            QVERIFY(!header->mode && !header->name);
        } else {
            QVERIFY2(why.startsWith(error), qPrintable(why));
        }
    }
};

QTEST_GUILESS_MAIN(TestProtocolFiles)
#include "test_protocol_files.moc"
