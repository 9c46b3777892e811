#include "reports/csv_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kez;

class TestCsvWriter : public QObject {
    Q_OBJECT

private slots:
    void fieldsStayOneFieldOnOneLine_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << ", "
                               << "RT 420"
                               << "RT 420";
        QTest::newRow("comma under comma") << ", "
                                           << "fast, then slow"
                                           << "fast; then slow";
        QTest::newRow("semicolon under comma stays") << ", "
                                                     << "a;b"
                                                     << "a;b";
        QTest::newRow("semicolon under semicolon") << "; "
                                                   << "a;b, c"
                                                   << "a,b, c";
        QTest::newRow("CR LF") << ", "
                               << "line 1\r\nline 2"
                               << "line 1 line 2";
        QTest::newRow("LF and CR") << ", "
                                   << "a\nb\rc"
                                   << "a b c";
        QTest::newRow("quote unchanged") << ", "
                                         << "say \"hi\""
                                         << "say \"hi\"";
        QTest::newRow("chinese") << "; " << QStringLiteral("优秀；好") << QStringLiteral("优秀；好");
    }
    void fieldsStayOneFieldOnOneLine() {
        QFETCH(QString, separator);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(CsvLineWriter(separator).field(value), expected);
    }

    void linesJoinWithTheSeparatorAndEndInCrLf() {
        CsvDocument doc(QStringLiteral("; "));
        doc.addRawLine(QStringLiteral("Title"));
        doc.addLine({QStringLiteral("1"), QStringLiteral("x;y"), QString()});
        QCOMPARE(doc.bytes(), QByteArray("Title\r\n1; x,y; \r\n"));
    }

    void fileIsWrittenWithoutByteOrderMark() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        CsvDocument doc(QStringLiteral(", "));
        doc.addLine({QStringLiteral("名字"), QStringLiteral("2")});
        QString error;
        QVERIFY2(writeFileWhole(path, doc.bytes(), &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QStringLiteral("名字, 2\r\n").toUtf8());
    }

    void aFailedWriteNamesTheFileAndLeavesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing folder/a.csv"));
        QString error;
        QVERIFY(!writeFileWhole(path, QByteArray("x"), &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "test_csv_writer.moc"
