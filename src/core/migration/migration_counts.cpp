/*
 * Collects row counts per table in the order the tables are first named, checks that each table
 * adds up, and renders the counts as an aligned report. table() is the only way an entry is added,
 * so a name asked for twice shares one entry.
 */
#include "migration/migration_counts.h"

#include <algorithm>

namespace kez {

TableCount& MigrationCounts::table(const QString& name) {
    for (TableCount& count : m_tables)
        if (count.table == name)
            return count;
    // A new table starts with every count at zero; the returned reference holds only until another
    // table is appended to the list.
    m_tables.append(TableCount{name});
    return m_tables.last();
}

QString MigrationCounts::imbalance() const {
    for (const TableCount& c : m_tables) {
        // Both sums must hold: file rows = copied + onServer + leftOut, and server growth =
        // copied. E.g. 10 in the file, 7 copied, 2 on the server, 1 left out and a server going
        // from 100 to 107 rows passes.
        if (c.balanced())
            continue;
        return QStringLiteral("%1: %2 rows in the file, %3 copied, %4 already on the server and %5 left "
                              "out; the server went from %6 to %7 rows")
            .arg(c.table)
            .arg(c.inFile)
            .arg(c.copied)
            .arg(c.onServer)
            .arg(c.leftOut)
            .arg(c.serverBefore)
            .arg(c.serverAfter);
    }
    return {};
}

QStringList MigrationCounts::lines() const {
    const bool anyLeftOut =
        std::any_of(m_tables.cbegin(), m_tables.cend(), [](const TableCount& c) { return c.leftOut > 0; });
    QStringList lines;
    // A negative width left-aligns the table names and a positive one right-aligns the figures;
    // the left-out column, with its leading space, goes into the heading and every row alike, so
    // the columns stay aligned.
    lines << QStringLiteral("%1 %2 %3 %4%5 %6 %7")
                 .arg(QStringLiteral("table"), -14)
                 .arg(QStringLiteral("in file"), 9)
                 .arg(QStringLiteral("copied"), 9)
                 .arg(QStringLiteral("on server"), 10)
                 .arg(anyLeftOut ? QStringLiteral(" %1").arg(QStringLiteral("left out"), 9) : QString())
                 .arg(QStringLiteral("before"), 10)
                 .arg(QStringLiteral("after"), 10);
    for (const TableCount& c : m_tables)
        lines << QStringLiteral("%1 %2 %3 %4%5 %6 %7")
                     .arg(c.table, -14)
                     .arg(c.inFile, 9)
                     .arg(c.copied, 9)
                     .arg(c.onServer, 10)
                     .arg(anyLeftOut ? QStringLiteral(" %1").arg(c.leftOut, 9) : QString())
                     .arg(c.serverBefore, 10)
                     .arg(c.serverAfter, 10);
    return lines;
}

} // namespace kez
