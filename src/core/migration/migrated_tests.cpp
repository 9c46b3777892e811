/*
 * Computes a content key for each test of a station file and looks those keys up in the server's
 * migrated_tests table, so tests copied by an earlier migration, from this file or from a backup
 * of it, are recognised. testContentKeys reads the file, findMigratedTests queries the server in
 * chunks, and describeMigratedTests groups the hits by minute and station for a message.
 * ensureMigratedTestsTable must have run before the lookup.
 */
#include "migration/migrated_tests.h"

#include "data/installation_rows.h"
#include "data/sql_dialect.h"
#include "data/unix_time.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <vector>

namespace kez {

namespace {

// Bound parameters per IN list: 1,200 keys take three statements, of 500, 500 and 200 keys.
constexpr int KeysPerStatement = 500;

// A value as the key reads it: NULL differs from every text.
QByteArray keyPart(const QVariant& value) {
    // A test with no client (the left join gives NULLs) thus gets a different key from one whose
    // client has empty names.
    return value.isNull() ? QByteArrayLiteral("\x01") : value.toString().toUtf8();
}

} // namespace

std::optional<QHash<qint64, QString>> testContentKeys(QSqlDatabase file, QString* error) {
    QSqlQuery tests(file);
    tests.setForwardOnly(true);
    QSqlQuery steps(file);
    steps.setForwardOnly(true);
    // Both queries are sorted by test_UNID so the loop below can walk them together in one pass;
    // the results are also sorted by result_UNID, so steps are hashed in their recorded order.
    if (!tests.exec(QStringLiteral(
            "select t.test_UNID, t.test_CREATION, t.test_TYPE, t.test_LIGHT_COUNT, t.test_RT_TOTAL, "
            "c.client_FIRSTNAME, c.client_LASTNAME, c.client_DOB from tests t left join clients c on "
            "c.client_UNID = t.client_UNID order by t.test_UNID")) ||
        !steps.exec(QStringLiteral("select test_UNID, result_AUX, result_Q, result_L, result_TIME1, "
                                   "result_TIME2 from results order by test_UNID, result_UNID"))) {
        *error = QStringLiteral("Cannot read the file's tests to recognise them on the server: %1")
                     .arg(databaseText(tests.lastError().isValid() ? tests : steps));
        return std::nullopt;
    }
    QHash<qint64, QString> keys;
    // Both in test order: the steps are read alongside the tests, never held all at once.
    bool moreSteps = steps.next();
    while (tests.next()) {
        const qint64 id = tests.value(0).toLongLong();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Columns 1 to 7 are the creation time, type, light count, RT total and the client's first
        // name, last name and birth date; a separator byte after each keeps adjacent fields from
        // running together.
        for (int column = 1; column < 8; ++column) {
            hash.addData(keyPart(tests.value(column)));
            hash.addData(QByteArrayView("\x1f", 1));
        }
        // Moves the step cursor past this test's steps and past any steps with a lower test id,
        // which are skipped; a step with a higher id stays for a later test. E.g. with tests 3 and
        // 5 and steps for tests 3, 4, 4 and 5: test 3 takes its step, and test 5 skips the two
        // steps of test 4, then takes its own.
        while (moreSteps && steps.value(0).toLongLong() <= id) {
            if (steps.value(0).toLongLong() == id) {
                // A separator before each step keeps one test's list of steps distinct from the
                // same fields split into steps differently.
                hash.addData(QByteArrayView("\x1e", 1));
                for (int column = 1; column < 6; ++column) {
                    hash.addData(keyPart(steps.value(column)));
                    hash.addData(QByteArrayView("\x1f", 1));
                }
            }
            moreSteps = steps.next();
        }
        // The hex of the SHA-256, 64 characters; tests equal in every hashed field get the same
        // key.
        keys.insert(id, QString::fromLatin1(hash.result().toHex()));
    }
    return keys;
}

bool ensureMigratedTestsTable(QSqlDatabase db, QString* error) {
    QSqlQuery query(db);
    // As the table of migrated files: made by install-db --server, here for a server installed
    // before it existed.
    if (query.exec(QStringLiteral("select to_regclass('migrated_tests') is not null")) && query.next() &&
        query.value(0).toBool())
        return true;
    // The table, and an index on test_KEY, the column findMigratedTests searches; IF NOT EXISTS
    // lets the index statement run when the index is there already.
    for (const QString& statement :
         {SqlDialect::migratedTestsTable(),
          QStringLiteral("CREATE INDEX IF NOT EXISTS migrated_tests_by_key ON migrated_tests (test_KEY);")})
        if (!query.exec(statement)) {
            *error = QStringLiteral("Cannot create the table of migrated tests (run the migration as the "
                                    "database's owner, or kezctl install-db --server first): %1")
                         .arg(databaseText(query));
            return false;
        }
    return true;
}

std::optional<QHash<QString, MigratedTest>> findMigratedTests(QSqlDatabase db, const QList<QString>& keys,
                                                              QString* error) {
    QHash<QString, MigratedTest> found;
    for (qsizetype first = 0; first < keys.size(); first += KeysPerStatement) {
        const QList<QString> chunk = keys.mid(first, KeysPerStatement);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("select test_KEY, test_UNID, station_NAME, migration_TIME from "
                                     "migrated_tests where test_KEY in (%1)")
                          .arg(QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (const QString& key : chunk)
            query.addBindValue(key);
        if (!query.exec()) {
            *error = QStringLiteral("Cannot read the table of migrated tests: %1").arg(databaseText(query));
            return std::nullopt;
        }
        // Keys the server does not hold are simply absent from the result; an empty key list runs
        // no query and gives an empty hash.
        while (query.next())
            found.insert(query.value(0).toString(),
                         MigratedTest{query.value(1).toLongLong(), query.value(2).toString(),
                                      query.value(3).toLongLong()});
    }
    return found;
}

QString describeMigratedTests(const QList<MigratedTest>& tests) {
    // One group per migration: its minute and station.
    std::map<std::pair<qint64, QString>, int> groups;
    for (const MigratedTest& test : tests)
        ++groups[{test.time / 60, test.station}];
    std::vector<std::pair<std::pair<qint64, QString>, int>> ordered(groups.begin(), groups.end());
    // Sorting on the count alone, largest first, with stable_sort keeps the map's order (minute,
    // then station) among groups of equal size.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList parts;
    for (const auto& [migration, count] : ordered)
        parts << QStringLiteral("%1 migrated on %2 from station %3")
                     .arg(count)
                     .arg(FromUnixSeconds(migration.first * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                          migration.second);
    return parts.join(QStringLiteral(", "));
}

} // namespace kez
