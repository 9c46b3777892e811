#include "migration/migration_counts.h"

namespace kez {

TableCount& MigrationCounts::table(const QString& name) {
    for (TableCount& count : m_tables)
        if (count.table == name)
            return count;
    m_tables.append(TableCount{name});
    return m_tables.last();
}

QString MigrationCounts::imbalance() const {
    for (const TableCount& c : m_tables) {
        if (c.balanced())
            continue;
        return QStringLiteral("%1: %2 rows in the file, %3 copied and %4 already on the server; the "
                              "server went from %5 to %6 rows")
            .arg(c.table)
            .arg(c.inFile)
            .arg(c.copied)
            .arg(c.onServer)
            .arg(c.serverBefore)
            .arg(c.serverAfter);
    }
    return {};
}

QStringList MigrationCounts::lines() const {
    QStringList lines;
    lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(QStringLiteral("table"), -14)
                 .arg(QStringLiteral("in file"), 9)
                 .arg(QStringLiteral("copied"), 9)
                 .arg(QStringLiteral("on server"), 10)
                 .arg(QStringLiteral("before"), 10)
                 .arg(QStringLiteral("after"), 10);
    for (const TableCount& c : m_tables)
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(c.table, -14)
                     .arg(c.inFile, 9)
                     .arg(c.copied, 9)
                     .arg(c.onServer, 10)
                     .arg(c.serverBefore, 10)
                     .arg(c.serverAfter, 10);
    return lines;
}

} // namespace kez
