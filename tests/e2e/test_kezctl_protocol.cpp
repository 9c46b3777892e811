// kezctl protocol end to end: every built-in protocol goes out as a protocol file and comes
// back as a new protocol with the same steps and settings; bad input is refused with a message.

#include "kezctl_process.h"
#include "test_main.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez::testing;

namespace {

// One connection to the shared station database for the whole test case.
const QString Connection = QStringLiteral("e2e-protocol");

// A protocol's stored settings (all but id, creation time, name, comment and preset flag)
// and its steps, as one comparable text.
QString storedForm(int id) {
    // select * lets each column be read by name below.
    QSqlQuery row(QSqlDatabase::database(Connection));
    row.prepare(QStringLiteral("select * from protocols where protocol_UNID = ?"));
    row.addBindValue(id);
    if (!row.exec() || !row.next())
        return QStringLiteral("no protocol %1").arg(id);
    QStringList fields;
    // Fifteen settings columns, each as text, in a fixed order.
    for (const char* column :
         {"protocol_PANEL_TYPE", "protocol_TYPE", "protocol_INTERVAL", "protocol_RAND_MIN",
          "protocol_RAND_MAX", "protocol_INTENSITY", "protocol_GO_COLOUR", "protocol_GO_CUSTOM1",
          "protocol_GO_CUSTOM2", "protocol_NOGO_COLOUR", "protocol_NOGO_CUSTOM1", "protocol_NOGO_CUSTOM2",
          "protocol_ADJACENCY_X", "protocol_ADJACENCY_Y", "protocol_LIGHT_COUNT"})
        fields << row.value(QLatin1String(column)).toString();
    QSqlQuery lights(QSqlDatabase::database(Connection));
    lights.prepare(QStringLiteral("select light_AUX, light_Q, light_L from lights where protocol_UNID = ? "
                                  "order by light_UNID"));
    lights.addBindValue(id);
    if (!lights.exec())
        return QStringLiteral("no lights");
    // Each step becomes "aux:q,l" in light_UNID order, so both the steps and their order are
    // compared.
    while (lights.next())
        fields << QStringLiteral("%1:%2,%3")
                      .arg(lights.value(0).toInt())
                      .arg(lights.value(1).toInt())
                      .arg(lights.value(2).toInt());
    return fields.join(QLatin1Char(' '));
}

QString text(int id, const char* column) {
    QSqlQuery row(QSqlDatabase::database(Connection));
    row.prepare(
        QStringLiteral("select %1 from protocols where protocol_UNID = ?").arg(QLatin1String(column)));
    row.addBindValue(id);
    return row.exec() && row.next() ? row.value(0).toString() : QStringLiteral("<none>");
}

} // namespace

class TestKezctlProtocol : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

    // Writes bytes to name in the temporary folder and returns its path. With no bytes it writes
    // nothing, which gives export a path to create; a failed open is ignored, and the path is
    // still returned.
    QString file(const QString& name, const QByteArray& bytes = {}) {
        const QString path = m_files.filePath(name);
        if (!bytes.isEmpty()) {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        return path;
    }

private slots:
    void initTestCase() {
        // KEZ_ROOT is emptied and installed again, so the list starts out holding only the
        // built-in protocols.
        const QString root = qEnvironmentVariable("KEZ_ROOT");
        QVERIFY(!root.isEmpty());
        QDir(root).removeRecursively();
        QVERIFY(QDir().mkpath(root));
        const Outcome installed = kezctl({QStringLiteral("install-db")});
        QVERIFY2(installed.exitCode == 0, installed.err.constData());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(root + QStringLiteral("/kez database/kez.db"));
        QVERIFY(db.open());
    }
    void cleanupTestCase() {
        QSqlDatabase::database(Connection).close();
        QSqlDatabase::removeDatabase(Connection);
    }

    void everyBuiltInProtocolSurvivesExportAndImport() {
        // This is the first slot to run, so the list still holds just the 104 built-ins.
        const Outcome listed = kezctl({"protocol", "list"});
        QCOMPARE(listed.exitCode, 0);
        const QStringList lines = QString::fromUtf8(listed.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 104);
        for (const QString& line : lines) {
            const QStringList columns = line.split('\t');
            // Five tab-separated columns on each line, the first of them the id.
            QCOMPARE(columns.size(), 5);
            const int id = columns[0].toInt();
            const QString path = file(QStringLiteral("p%1.kzp").arg(id));
            // Each built-in is exported to its own file, then imported as a new protocol whose id
            // is all that the import prints.
            const Outcome exported = kezctl({"protocol", "export", QString::number(id), path});
            QVERIFY2(exported.exitCode == 0, exported.err.constData());
            const Outcome imported = kezctl({"protocol", "import", path});
            QVERIFY2(imported.exitCode == 0, qPrintable(QStringLiteral("%1: %2").arg(id).arg(imported.err)));
            const int newId = imported.out.trimmed().toInt();
            // New ids come after the 104 built-ins.
            QVERIFY(newId > 104);
            QCOMPARE(storedForm(newId), storedForm(id));
            QCOMPARE(text(newId, "protocol_NAME"), text(id, "protocol_NAME"));
            QCOMPARE(text(newId, "protocol_COMMENT"), text(id, "protocol_COMMENT"));
            // The imported copy is never a preset, whatever the original was.
            QCOMPARE(text(newId, "protocol_PRESET"), QStringLiteral("0"));
        }
        // With --panel 32p, every listed line ends in "32p".
        const Outcome upright = kezctl({"protocol", "list", "--panel", "32p"});
        for (const QString& line : QString::fromUtf8(upright.out).split('\n', Qt::SkipEmptyParts))
            QVERIFY2(line.endsWith("\t32p"), qPrintable(line));
    }

    void commandLineSettingsWinOverTheFile() {
        // The flags set the name, mode 2, interval 700 and adjacency X -1, and the file's second
        // line becomes the comment.
        const QString path = file("plain.kzp", "2\nfrom another clinic\n4\n\n1,1\n2,2\n4,20\n");
        const Outcome imported = kezctl({"protocol", "import", path, "--name", "It's 100%", "--mode", "2",
                                         "--interval", "700", "--adjacency-x", "-1"});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        const int id = imported.out.trimmed().toInt();
        // The apostrophe and the percent sign are stored just as given.
        QCOMPARE(text(id, "protocol_NAME"), QStringLiteral("It's 100%"));
        QCOMPARE(text(id, "protocol_COMMENT"), QStringLiteral("from another clinic"));
        // The design bench's defaults for what neither the file nor the flags say.
        QCOMPARE(storedForm(id), QStringLiteral("0 2 700 400 500 10 0 -2147483633 -2147483633 1 -2147483633 "
                                                "-2147483633 -1 0 3 0:1,1 0:2,2 0:4,20"));
    }

    // A setting line that cannot be used is kept as text and named once; the other lines apply.
    void anUnusableSettingLineIsNotedAndTheOthersApply() {
        const QString path = file("noted.kzp", "5\nname: Noted\nmode: 12\ninterval: 700\n"
                                               "mode: fast reactions\n2\n\n1,1\n");
        const Outcome imported = kezctl({"protocol", "import", path});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        const int id = imported.out.trimmed().toInt();
        QCOMPARE(text(id, "protocol_NAME"), QStringLiteral("Noted"));
        // The type stays 0 because neither mode line was applied.
        QCOMPARE(text(id, "protocol_TYPE"), QStringLiteral("0"));
        QCOMPARE(text(id, "protocol_INTERVAL"), QStringLiteral("700"));
        QCOMPARE(text(id, "protocol_COMMENT"), QStringLiteral("mode: 12\nmode: fast reactions"));
        // Each note is one stderr line, and the import still exits with 0.
        const QStringList notes = QString::fromUtf8(imported.err).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(notes.size(), 2);
        QVERIFY2(notes[0].contains(path + ", line 3: 'mode: 12' was not read as a setting (a mode is 0..7)"),
                 qPrintable(notes[0]));
        QVERIFY2(notes[1].contains("line 5: 'mode: fast reactions' was not read"), qPrintable(notes[1]));
    }

    void listKeepsEveryProtocolOnOneLine() {
        const QString path = file("named.kzp", "1\n2\n\n1,1\n");
        // A name holding a tab, CR LF and a backslash.
        const Outcome imported = kezctl({"protocol", "import", path, "--name", "tab\there\r\nand \\ back"});
        QVERIFY2(imported.exitCode == 0, imported.err.constData());
        const Outcome listed = kezctl({"protocol", "list"});
        QCOMPARE(listed.exitCode, 0);
        const QStringList lines = QString::fromUtf8(listed.out).split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines)
            QCOMPARE(line.split('\t').size(), 5);
        // The list writes these as \t, \r\n and \\, so the protocol keeps to one line of 5
        // columns; being the newest protocol, it is the last line.
        QVERIFY2(
            lines.last().startsWith(imported.out.trimmed() + "\ttab\\there\\r\\nand \\\\ back\t0\t1\t80"),
            qPrintable(lines.last()));
    }

    // A long protocol's steps are counted on the operator's terminal up to the total, and the
    // count is cleared again; with stderr not a terminal nothing is written there, and the
    // standard output is the same either way (the new id).
    void importCountsTheStepsOnlyOnATerminal() {
        // 2001 announces 2000 steps, following the one-more rule that the short-file row shows;
        // the lines end in CRLF.
        QByteArray bytes = "2\r\nlong one\r\n2001\r\nsteps\r\n";
        // Steps cycle through the values 1..4 and 1..20.
        for (int i = 0; i < 2000; ++i)
            bytes += QByteArray::number(1 + i % 4) + ',' + QByteArray::number(1 + i % 20) + "\r\n";
        const QString path = file(QStringLiteral("long.kzp"), bytes);
        const Outcome plain = kezctl({"protocol", "import", path, "--name", "Long"});
        QVERIFY2(plain.exitCode == 0, plain.err.constData());
        // Without a terminal, stderr stays empty.
        QCOMPARE(plain.err, QByteArray());
        const Outcome watched = kezctlOnTerminal({"protocol", "import", path, "--name", "Long"});
        QVERIFY2(watched.exitCode == 0, watched.err.constData());
        // The second import gets the next id, and stdout holds just that id and a newline.
        QCOMPARE(watched.out, QByteArray::number(plain.out.trimmed().toInt() + 1) + '\n');
        // \r returns to the start of the line and \x1b[K erases the rest of it, so each count
        // overwrites the one before.
        QVERIFY2(watched.err.contains("\rStoring the steps: 2000 of 2000\x1b[K"), watched.err.constData());
        // The final \r\x1b[K clears the count line.
        QVERIFY2(watched.err.endsWith("\r\x1b[K"), watched.err.constData());
        QCOMPARE(storedForm(watched.out.trimmed().toInt()), storedForm(plain.out.trimmed().toInt()));
    }

    void refusedInputStoresNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("message");
        QTest::newRow("no-go steps without a go/no-go mode")
            << QByteArray("1\n3\n\nN1,1\n2,2\n") << QStringList{"--name", "x"} << "not a Go/No-Go mode";
        QTest::newRow("no name") << QByteArray("1\n2\n\n1,1\n") << QStringList{} << "needs a name";
        QTest::newRow("light off the 32 panel")
            << QByteArray("1\n2\n\n3,1\n") << QStringList{"--name", "x", "--panel", "32l"}
            << "line 4: light 3,1";
        QTest::newRow("short file") << QByteArray("1\n5\n\n1,1\n") << QStringList{"--name", "x"}
                                    << "ends early";
        // The explicit length 11 keeps the NUL byte in the array; the message must show it escaped
        // as \x00.
        QTest::newRow("NUL inside a step")
            << QByteArray("1\n2\n\n1,1\0"
                          "0\n",
                          11)
            << QStringList{"--name", "x"} << "line 4: '1,1\\x000' is not a step";
        // 10001 announces 10000 steps, one more than a protocol file may hold.
        QTest::newRow("more than 9,999 steps")
            << QByteArray("1\n10001\n\n") + QByteArray("1,1\n").repeated(10000) << QStringList{"--name", "x"}
            << "line 2: the file announces 10000 steps; a protocol file holds at most 9,999";
        // The lengths 20 and 12 keep the embedded NULs; FF FE starts the UTF-16 row, and FF FE 00
        // 00 starts the UTF-32 row.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "1\0\n\0"
                                              "2\0\n\0\n\0"
                                              "1\0,\0"
                                              "1\0\n\0",
                                              20)
                                << QStringList{"--name", "x"} << "line 1: the file is UTF-16 text";
        QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0"
                                              "1\0\0\0\n\0\0\0",
                                              12)
                                << QStringList{"--name", "x"} << "line 1: the file is UTF-32 text";
        QTest::newRow("more step lines than announced")
            << QByteArray("1\n4\n\n") + QByteArray("1,1\n").repeated(20005) << QStringList{"--name", "x"}
            << "line 7: the file announces 3 steps but holds 20005 step lines";
        QTest::newRow("a name over 100 characters in the file")
            << "2\nname: " + QByteArray(101, 'x') + "\n2\n\n1,1\n"
            << QStringList{} << "line 2: the name is 101 characters long";
        // The name is 101 copies of one non-ASCII character, so the limit counts characters and
        // not bytes.
        QTest::newRow("a name over 100 characters on the command line")
            << QByteArray("1\n2\n\n1,1\n") << QStringList{"--name", QString(101, QChar(0x8BAD))}
            << "The name is 101 characters long; a protocol's name is at most 100 characters";
        // 70000 bytes is more than 64 KB, which is 65536 bytes.
        QTest::newRow("a description over 64 KB in the file")
            << "2\ndescription: " + QByteArray(70000, 'x') + "\n2\n\n1,1\n"
            << QStringList{"--name", "x"} << "line 2: the description takes 70000 bytes";
        QTest::newRow("random range downwards")
            << QByteArray("1\n2\n\n1,1\n")
            << QStringList{"--name", "x", "--mode", "5", "--random-min", "700", "--random-max", "600"}
            << "the minimum 700 ms is above the maximum 600 ms";
        QTest::newRow("two lights on one light")
            << QByteArray("2\nadjacency: 0 0\n2\n\n1,1\n") << QStringList{"--name", "x", "--mode", "3"}
            << "offset X:0, Y:0";
        QTest::newRow("bad flag") << QByteArray("1\n2\n\n1,1\n")
                                  << QStringList{"--name", "x", "--interval", "fast"}
                                  << "--interval takes a whole number from 100 to 9990";
    }
    void refusedInputStoresNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, flags);
        QFETCH(QString, message);
        // The count is taken before the import, so any protocol stored by a refused import would
        // raise it.
        QSqlQuery before(QSqlDatabase::database(Connection));
        QVERIFY(before.exec("select count(*) from protocols") && before.next());
        const int storedBefore = before.value(0).toInt();
        before.finish(); // an open read would keep kezctl from writing, hiding a store that should not happen
        const Outcome imported =
            kezctl(QStringList{"protocol", "import", file(QStringLiteral("bad.kzp"), bytes)} + flags);
        // Any non-zero exit, with the row's text in the message.
        QVERIFY(imported.exitCode != 0);
        QVERIFY2(QString::fromUtf8(imported.err).contains(message), imported.err.constData());
        // A NUL from the input must never reach stderr raw.
        QVERIFY(!imported.err.contains('\0'));
        QSqlQuery after(QSqlDatabase::database(Connection));
        QVERIFY(after.exec("select count(*) from protocols") && after.next());
        QCOMPARE(after.value(0).toInt(), storedBefore);
    }
};

KEZ_TEST_GUILESS_MAIN(TestKezctlProtocol)
#include "test_kezctl_protocol.moc"
