/*
 * Fills an installed SQLite database with a repeatable synthetic history, and later finds its
 * busiest client and a middle client again. makeHistory seeds one Mersenne Twister from the shape.
 * Inside one transaction that is committed at the end, it inserts three administrators and then
 * the clients, thirty designed protocols with twenty lights each, and then shape.tests tests, each
 * followed by its step results. The small Statement wrapper prepares each insert once and is
 * stepped once per row. historyIn reopens a database read-only and derives the same two client ids
 * from test counts, so a history made earlier can be reused.
 */
#include "results_history.h"

#include <random>
#include <sqlite3.h>
#include <vector>

namespace kez::bench {

namespace {

// Name pools for generated clients. pick draws from them uniformly, so 25 first names by 16 last
// names allow 400 combinations, and repeats are certain once there are 1000 clients.
const char* const FirstNames[] = {"Anna",   "Ben",   "Chen", "Dana",  "Emil", "Fatima", "Goran",
                                  "Hana",   "Ivan",  "Jia",  "Karin", "Luis", "Mei",    "Nils",
                                  "Olga",   "Pavel", "Qing", "Rosa",  "Sven", "Tara",   "Uma",
                                  "Viktor", "Wen",   "Yara", "Zoe"};
const char* const LastNames[] = {"Smith",  "Jones",    "Wang",    "Li",    "Novak",  "Garcia",
                                 "Khan",   "Berg",     "Ivanova", "Rossi", "Tanaka", "Silva",
                                 "Moreau", "Kowalski", "Nguyen",  "Haddad"};
// The empty entries here and in the two lists below let some clients carry no group, occupation or
// position.
const char* const Groups[] = {"Eagles",   "Hawks",     "Lions",   "U18 Girls", "First Team",
                              "Reserves", "Rehab Tue", "Seniors", ""};
const char* const Occupations[] = {"Student", "Footballer", "Goalkeeper", "Driver", "Pilot", "Nurse", ""};
const char* const Positions[] = {"Keeper", "Wing", "Centre", "Striker", "Defender", ""};

// Owns one prepared statement for the life of the generator. step runs it once and resets it at
// once so it can run again for the next row. sqlite3_reset keeps bound values. step is true only
// on SQLITE_DONE, which is what a successful insert returns.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    bool step() {
        const int rc = sqlite3_step(handle);
        sqlite3_reset(handle);
        return rc == SQLITE_DONE;
    }
    sqlite3_stmt* handle = nullptr;
};

QString sqliteError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

History makeHistory(const QString& databaseFile, const HistoryShape& shape) {
    History history;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        history.error = sqliteError(db);
        sqlite3_close(db);
        return history;
    }
    // Generation only: a crash here loses nothing of value.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; BEGIN", nullptr, nullptr, nullptr);
    // One engine seeded from the shape drives every draw, so the same seed and the same shape give
    // the same sequence of values. uniform builds a fresh distribution per call over the inclusive
    // range low..high. pick uses it to choose any index of a fixed array, the last one included.
    std::mt19937 random(shape.seed);
    auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto pick = [&](const auto& list) { return list[uniform(0, int(std::size(list)) - 1)]; };

    // Administrators (objective 1), then clients: about 100 tests each.
    Statement client(db,
                     "insert into clients values(null, 1600000000, ?, ?, ?, ?, ?, 1750, 700, ?, ?, ?, ?, '', "
                     "'', '', '', 0)");
    // One client per hundred tests, but never fewer than 200. The default 100000 tests give 1000
    // clients, and 10000 tests give 200. The loop then adds three administrators in front of them.
    const int clients = int(std::max<std::int64_t>(200, shape.tests / 100));
    std::vector<qint64> clientIds;
    // adminIds starts with row id 1 besides the three administrators inserted below, so a test's
    // administrator column can also name row 1.
    std::vector<qint64> adminIds{1};
    for (int i = 0; i < clients + 3; ++i) {
        // The first three rows are administrators. Their fifth parameter is fixed at 1, where
        // clients draw 2..12, and their ids go to adminIds instead of clientIds.
        const bool admin = i < 3;
        sqlite3_bind_int(client.handle, 1, uniform(0, 1));
        sqlite3_bind_text(client.handle, 2, pick(FirstNames), -1, SQLITE_STATIC);
        sqlite3_bind_text(client.handle, 3, pick(LastNames), -1, SQLITE_STATIC);
        sqlite3_bind_int64(client.handle, 4, uniform(-600000000, 1300000000)); // born 1951..2011
        sqlite3_bind_int(client.handle, 5, admin ? 1 : uniform(2, 12));
        sqlite3_bind_int(client.handle, 6, uniform(1, 196));
        sqlite3_bind_text(client.handle, 7, pick(Occupations), -1, SQLITE_STATIC);
        sqlite3_bind_text(client.handle, 8, pick(Groups), -1, SQLITE_STATIC);
        sqlite3_bind_text(client.handle, 9, pick(Positions), -1, SQLITE_STATIC);
        // On a failed insert the connection is closed without COMMIT, so nothing from this run is
        // committed, and error carries SQLite's message.
        if (!client.step()) {
            history.error = sqliteError(db);
            sqlite3_close(db);
            return history;
        }
        (admin ? adminIds : clientIds).push_back(sqlite3_last_insert_rowid(db));
    }
    // The heavy client is the first ordinary client inserted. Besides the tests assigned to it on
    // purpose below, it can also be drawn at random like any other. The typical client is the
    // middle entry: with 1000 clients, that is index 500.
    history.heavyClientId = clientIds.front();
    history.typicalClientId = clientIds[clientIds.size() / 2];

    // Thirty designed protocols of 20 lights beside the 104 built-in ones.
    Statement protocol(
        db, "insert into protocols values(null, 0, 1600000000, 'Club drill', ?, '', 450, 400, 600, "
            "10, 0, 255, 65280, 1, 16711680, 8421504, 1, 0, 20, 0, 0)");
    Statement light(db, "insert into lights values(null, ?, ?, ?, ?)");
    // The light rows follow their protocol row directly because they take its id from
    // sqlite3_last_insert_rowid, which reflects only the most recent insert.
    for (int p = 0; p < 30; ++p) {
        sqlite3_bind_int(protocol.handle, 1, uniform(0, 7));
        protocol.step();
        const qint64 id = sqlite3_last_insert_rowid(db);
        for (int s = 0; s < 20; ++s) {
            sqlite3_bind_int64(light.handle, 1, id);
            sqlite3_bind_int(light.handle, 2, 0);
            sqlite3_bind_int(light.handle, 3, uniform(1, 4));
            sqlite3_bind_int(light.handle, 4, uniform(1, 20));
            light.step();
        }
    }

    Statement test(db,
                   "insert into tests values(null, ?, ?, ?, 0, ?, ?, ?, 450, 400, 600, ?, 0, 255, 65280, 1, "
                   "16711680, 8421504, 1, 0, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0)");
    Statement result(db, "insert into results values(null, ?, ?, ?, ?, ?, ?)");
    // Five years of testing, in saving order.
    const qint64 firstSave = 1609459200; // 2021-01-01
    // Spreads save times evenly over five years. With 100000 tests, each test is saved 157680000 /
    // 100000 = 1576.8 seconds after the previous one, so save times rise with t.
    const double secondsPerTest = 5.0 * 365 * 86400 / double(std::max<std::int64_t>(1, shape.tests));
    int batch = 0;
    int batchLeft = 0;
    for (std::int64_t t = 0; t < shape.tests; ++t) {
        // With the default shape the heavy period is 100000 / 2000 = 50, so tests 0, 50, 100 and
        // so on go to the heavy client, 2000 in all. The long period is 100000 / 10 = 10000, so
        // tests 1, 10001 … 90001 get 999 steps, ten in all.
        const bool heavy = t % std::max<std::int64_t>(1, shape.tests / shape.heavyClientTests) == 0;
        const bool longTest = t % std::max<std::int64_t>(1, shape.tests / shape.longTests) == 1;
        const int steps = longTest ? 999 : 20;
        // When no batch is open, a draw of 2 in 100 opens one: a batch row is inserted, and the
        // next ten tests carry its id.
        if (batchLeft == 0 && uniform(0, 99) < 2) {
            batchLeft = 10;
            sqlite3_exec(db, "insert into batch values(null)", nullptr, nullptr, nullptr);
            batch = int(sqlite3_last_insert_rowid(db));
        }
        // Inside a batch, the first four tests (batchLeft 10 down to 7) get mode 0 and the last
        // six get mode 1. Outside a batch, the mode is drawn from 0..7.
        const int mode = batchLeft > 0 ? (batchLeft > 6 ? 0 : 1) : uniform(0, 7);
        const int average = uniform(220, 650);
        // Minimum and maximum bracket the average unevenly, and each step's result below is drawn
        // between them, so the stored average is not the mean of the stored results. For example,
        // average 400 with draws of 100 and 200 gives a range of 300..600.
        const int minimum = average - uniform(20, 150);
        const int maximum = average + uniform(20, 300);
        // k walks the placeholders in order, so the binds must follow the insert's column order;
        // adding or removing one shifts every later bind.
        int k = 1;
        sqlite3_bind_int(test.handle, k++, batchLeft > 0 ? batch : 0);
        sqlite3_bind_int64(test.handle, k++,
                           heavy ? history.heavyClientId : clientIds[uniform(0, int(clientIds.size()) - 1)]);
        sqlite3_bind_int(test.handle, k++, uniform(1, 134));
        sqlite3_bind_int64(test.handle, k++, firstSave + qint64(t * secondsPerTest));
        sqlite3_bind_int(test.handle, k++, mode);
        // About one test in ten gets a comment text; the rest store an empty string.
        if (uniform(0, 9) == 0)
            sqlite3_bind_text(test.handle, k++, "Tired after the match, good focus", -1, SQLITE_STATIC);
        else
            sqlite3_bind_text(test.handle, k++, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(test.handle, k++, uniform(5, 10));
        sqlite3_bind_int(test.handle, k++, steps);
        sqlite3_bind_int(test.handle, k++, minimum);
        sqlite3_bind_int(test.handle, k++, average);
        sqlite3_bind_int(test.handle, k++, maximum);
        sqlite3_bind_int(test.handle, k++, average * steps);
        sqlite3_bind_double(test.handle, k++, uniform(0, 1000) / 10.0);
        // This figure is filled only for modes 6 and 7, the same modes whose steps can be no-go
        // below.
        sqlite3_bind_double(test.handle, k++, mode >= 6 ? uniform(0, 1000) / 10.0 : 0.0);
        sqlite3_bind_int(test.handle, k++, uniform(0, 9) == 0 ? 1 : 0);
        sqlite3_bind_int64(test.handle, k++, adminIds[uniform(0, int(adminIds.size()) - 1)]);
        // A failed test insert stops generation, and the error set here makes the code below skip
        // COMMIT.
        if (!test.step()) {
            history.error = sqliteError(db);
            break;
        }
        const qint64 testId = sqlite3_last_insert_rowid(db);
        for (int s = 0; s < steps; ++s) {
            // In modes 6 and 7, each step is no-go with a one-in-four chance; a no-go step stores
            // flag 1 and time 0 instead of a time in minimum..maximum. Only mode 0 fills the last
            // column, with 50..200.
            const bool noGo = mode >= 6 && uniform(0, 3) == 0;
            sqlite3_bind_int64(result.handle, 1, testId);
            sqlite3_bind_int(result.handle, 2, noGo ? 1 : 0);
            sqlite3_bind_int(result.handle, 3, uniform(1, 4));
            sqlite3_bind_int(result.handle, 4, uniform(1, 20));
            sqlite3_bind_int(result.handle, 5, noGo ? 0 : uniform(minimum, maximum));
            sqlite3_bind_int(result.handle, 6, mode == 0 ? uniform(50, 200) : 0);
            result.step();
        }
        // The count is decremented after the test's results are written, so a batch covers exactly
        // ten tests, the one that opened it included.
        if (batchLeft > 0)
            --batchLeft;
    }
    // COMMIT runs only when nothing failed, and its own failure is reported like any other.
    if (history.error.isEmpty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        history.error = sqliteError(db);
    sqlite3_close(db);
    return history;
}

// Needs tests from at least two distinct clients; otherwise both ids stay 0 and error names the
// file.
History historyIn(const QString& databaseFile) {
    History history;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        history.error = sqliteError(db);
        sqlite3_close(db);
        return history;
    }
    sqlite3_stmt* query = nullptr;
    // The busy client has the most tests; the typical one stands in the middle of the others.
    sqlite3_prepare_v2(db, "select client_UNID from tests group by client_UNID order by count(*) desc", -1,
                       &query, nullptr);
    // Ids arrive most-tested first. The query leaves the order among clients with equal counts
    // unset.
    std::vector<qint64> ids;
    while (sqlite3_step(query) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(query, 0));
    sqlite3_finalize(query);
    sqlite3_close(db);
    if (ids.size() < 2) {
        history.error = QStringLiteral("no history in %1").arg(databaseFile);
        return history;
    }
    history.heavyClientId = ids.front();
    // Middle of the ordered list: with three clients, index 1.
    history.typicalClientId = ids[ids.size() / 2];
    return history;
}

} // namespace kez::bench
