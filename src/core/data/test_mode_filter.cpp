/*
 * Builds the filter's entry list once and turns an entry index into an SQL fragment. Entries 1..8
 * select one mode code, and the three after them keep only tests that belong to a batch.
 */
#include "test_mode_filter.h"

#include "settings/constants.h"

namespace kez {

const QStringList& testModeFilterEntries() {
    static const QStringList entries =
        QStringList{QStringLiteral("All Protocol Types")} + TestModeNames +
        QStringList{QStringLiteral("Testing Batch Proactive"), QStringLiteral("Testing Batch Reactive"),
                    QStringLiteral("Testing Batch All")};
    return entries;
}

QString testModeFilterCondition(int entry) {
    // Entry index minus one is the mode code: entry 3 gives "and test_TYPE=2 ".
    if (entry >= 1 && entry <= 8)
        return QStringLiteral("and test_TYPE=%1 ").arg(entry - 1);
    switch (entry) {
    case 9:
        return QStringLiteral("and test_TYPE=0 and tests.batch_UNID>0 ");
    case 10:
        return QStringLiteral("and test_TYPE=1 and tests.batch_UNID>0 ");
    case 11:
        // test_TYPE<2 covers codes 0 and 1, the single-light self-paced and fixed-interval modes.
        return QStringLiteral("and test_TYPE<2 and tests.batch_UNID>0 ");
    default:
        return {};
    }
}

} // namespace kez
