/*
 * Checks that times are stored as their wall-clock reading counted as seconds since 1970 with no
 * zone offset, whatever TZ is set. The tests compare the stored texts with QDateTime's own text of
 * the same instant in UTC, and read the value back through SQLite's datetime(). They also check
 * that openDatabase() never creates a missing file and that a Transaction rolls back unless
 * commit() is called. Each database test makes its own file in a temporary directory and drops all
 * handles before closeDatabase().
 */
#include "data/database.h"
#include "data/unix_time.h"
#include "test_main.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

using namespace kez;

class TestUnixTime : public QObject {
    Q_OBJECT

private slots:
    void wallClockIsStoredWithoutZoneShift_data() {
        QTest::addColumn<QString>("zone");
        QTest::newRow("UTC") << "UTC";
        QTest::newRow("east of UTC") << "Asia/Shanghai";
        QTest::newRow("west of UTC") << "America/New_York";
    }

    void wallClockIsStoredWithoutZoneShift() {
        QFETCH(QString, zone);
        // tzset() makes the C library pick up the new TZ for local-time conversions; both are
        // reset at the end.
        qputenv("TZ", zone.toUtf8());
        tzset();
        // A new client's default birth date: 1 January 1980 at the picker's 01:56:37.
        const QDateTime birth(QDate(1980, 1, 1), QTime(1, 56, 37));
        // 1970 to 1980 is 3652 days, so 315532800 s, plus 1:56:37 (6997 s) gives 315539797, the
        // same value in every zone.
        QCOMPARE(ToUnixSeconds(birth), std::int64_t(315539797));
        QCOMPARE(FromUnixSeconds(315539797), birth);
        QCOMPARE(ToUnixSeconds(QDateTime(QDate(1970, 1, 1), QTime(0, 0))), std::int64_t(0));
        // Round to the nearest second, as the day-fraction arithmetic does.
        QCOMPARE(ToUnixSeconds(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 600))),
                 ToUnixSeconds(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
        qunsetenv("TZ");
        tzset();
    }

    // The listings' texts of a stored time are QDateTime's texts of its wall-clock reading,
    // worked out without QDateTime for the common years: both forms agree at the edges of days,
    // months, leap years and centuries, before 1970 and outside the common years.
    void storedTimeTextsAreQDateTimes() {
        auto byQt = [](std::int64_t seconds, const char* format) {
            // Reference text: QDateTime in UTC, whose reading matches the stored wall-clock value.
            return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QString::fromLatin1(format));
        };
        // Returns an empty string when both texts agree, otherwise the seconds with both plain
        // texts for the failure message.
        auto check = [&](std::int64_t seconds) {
            if (StoredTimeText(seconds) != byQt(seconds, "yyyy-MM-dd HH:mm:ss") ||
                StoredTimeIsoText(seconds) != byQt(seconds, "yyyy-MM-dd'T'HH:mm:ss"))
                return QStringLiteral("%1: %2 / %3")
                    .arg(seconds)
                    .arg(StoredTimeText(seconds), byQt(seconds, "yyyy-MM-dd HH:mm:ss"));
            return QString();
        };
        QCOMPARE(StoredTimeText(315539797), QStringLiteral("1980-01-01 01:56:37"));
        QCOMPARE(StoredTimeIsoText(-1), QStringLiteral("1969-12-31T23:59:59"));
        const QList<QDate> days{QDate(1970, 1, 1),  QDate(1969, 12, 31), QDate(2000, 2, 29),
                                QDate(2000, 3, 1),  QDate(1900, 2, 28),  QDate(1900, 3, 1),
                                QDate(2100, 3, 1),  QDate(2024, 12, 31), QDate(1000, 1, 1),
                                QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1),
                                QDate(1, 1, 1),     QDate(-1, 12, 31),   QDate(1600, 2, 29)};
        for (const QDate& day : days) {
            // For each day: the second before midnight, midnight, the second before noon and the
            // day's last second.
            const std::int64_t midnight = QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
            for (std::int64_t seconds : {midnight - 1, midnight, midnight + 43199, midnight + 86399})
                QCOMPARE(check(seconds), QString());
        }
        std::mt19937_64 draw(1234);
        for (int i = 0; i < 100000; ++i) {
            // The fixed seed makes the draw repeatable; values range from -100000000000 to
            // 299999999999 seconds.
            const std::int64_t seconds = std::int64_t(draw() % 400000000000ULL) - 100000000000LL;
            const QString wrong = check(seconds);
            if (!wrong.isEmpty())
                QFAIL(qPrintable(wrong));
        }
    }

    void sqliteShowsTheSameLocalTimeBack() {
        QTemporaryDir dir;
        const QString file = dir.filePath("t.db");
        {
            // The file is created first because openDatabase() refuses a missing file.
            QSqlDatabase make = QSqlDatabase::addDatabase("QSQLITE", "make");
            make.setDatabaseName(file);
            QVERIFY(make.open());
            make.close();
        }
        QSqlDatabase::removeDatabase("make");
        QSqlDatabase db = openDatabase("t", file);
        QVERIFY(db.isOpen());
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 15, 2));
        QSqlQuery q(db);
        // SQLite's 'unixepoch' renders the seconds as UTC, which shows the stored wall-clock time
        // unchanged.
        QVERIFY(q.prepare("select datetime(?, 'unixepoch')"));
        q.addBindValue(qint64(ToUnixSeconds(now)));
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("2026-12-13 09:15:02"));
        // The handle is dropped so that closeDatabase() finds the connection unused.
        db = QSqlDatabase();
        closeDatabase("t");
    }

    void openingNeverCreatesTheFile() {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!openDatabase("missing", dir.filePath("none.db"), &error).isValid());
        // The error must name the path and contain the expected text, and the file must still not
        // exist afterwards.
        QVERIFY2(error.contains(dir.filePath("none.db")) && error.contains("不存在"), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath("none.db")));
    }

    void transactionRollsBackUnlessCommitted() {
        QTemporaryDir dir;
        const QString file = dir.filePath("t.db");
        {
            QSqlDatabase make = QSqlDatabase::addDatabase("QSQLITE", "make2");
            make.setDatabaseName(file);
            QVERIFY(make.open());
            QSqlQuery(make).exec("create table t (v text)");
            make.close();
        }
        QSqlDatabase::removeDatabase("make2");
        QSqlDatabase db = openDatabase("tx", file);
        {
            // The transaction is destroyed here without commit(), so the 'lost' row must be rolled
            // back.
            Transaction tx(db);
            QVERIFY(tx.started());
            QVERIFY(QSqlQuery(db).exec("insert into t values('lost')"));
        }
        {
            Transaction tx(db);
            QVERIFY(QSqlQuery(db).exec("insert into t values('kept')"));
            // Only a committed transaction keeps its row.
            QVERIFY(tx.commit());
        }
        QSqlQuery q(db);
        // group_concat joins every remaining value, so "kept" alone proves the first insert is
        // gone.
        QVERIFY(q.exec("select group_concat(v) from t") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("kept"));
        // The query and handle are released before closeDatabase() so the connection is no longer
        // in use.
        q = QSqlQuery();
        db = QSqlDatabase();
        closeDatabase("tx");
    }
};

KEZ_TEST_GUILESS_MAIN(TestUnixTime)
#include "test_unix_time.moc"
