/*
 * Reads the newest touch board records, each joined with its test's creation time, into a vector
 * of at most limit entries. A failed prepare or exec returns the empty vector, with the driver's
 * message in *error when given.
 */
#include "stored_touch_board_tests.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace kez {

std::vector<StoredTouchBoardTest> readStoredTouchBoardTests(QSqlDatabase db, int limit, QString* error) {
    std::vector<StoredTouchBoardTest> tests;
    QSqlQuery query(db);
    // Forward-only lets the driver hand rows over without keeping them for seeking back.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "select b.test_UNID, t.test_CREATION, b.touch_DELAY_MS, b.touch_STRAY_TOUCHES, b.touch_FRAMES, "
            "b.touch_LAG_MEDIAN_MS, b.touch_LAG_P99_MS, b.touch_LAG_MAX_MS from touch_board_tests b "
            "join tests t on t.test_UNID = b.test_UNID order by b.test_UNID desc limit ?"))) {
        if (error)
            *error = query.lastError().text();
        return tests;
    }
    query.addBindValue(limit);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return tests;
    }
    while (query.next()) {
        StoredTouchBoardTest test;
        // Columns are read by their position in the select; a null converts to 0.
        test.testId = query.value(0).toLongLong();
        test.createdSeconds = query.value(1).toLongLong();
        test.record.displayDelayMs = query.value(2).toInt();
        test.record.strayTouches = query.value(3).toInt();
        test.record.framesMeasured = query.value(4).toInt();
        test.record.lightLagMs =
            TimingFigures{query.value(5).toDouble(), query.value(6).toDouble(), query.value(7).toDouble()};
        tests.push_back(test);
    }
    return tests;
}

} // namespace kez
