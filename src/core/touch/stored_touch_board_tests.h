#pragma once
// The tests stored with a touch board record, newest first: what the timing check lists as the
// lag from step start to light on, per test.

#include "touch_board_record.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace kez {

struct StoredTouchBoardTest {
    qint64 testId = 0;
    qint64 createdSeconds = 0; // test_CREATION (stored local time)
    TouchBoardRecord record;
};

// At most `limit` of them. Empty, with the database's text in *error, when they cannot be read.
std::vector<StoredTouchBoardTest> readStoredTouchBoardTests(QSqlDatabase db, int limit, QString* error);

} // namespace kez
