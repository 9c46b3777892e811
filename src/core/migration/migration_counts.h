#pragma once
// The rows of each table before and after a migration, so that the operator sees that nothing
// was lost: every row of the file was either copied or stands for a row the server already had
// (a built-in protocol, the Administrator, a merged client), and the server gained exactly the
// rows copied.

#include <QList>
#include <QString>

namespace kez {

struct TableCount {
    QString table;
    qint64 inFile = 0;
    qint64 copied = 0;   // rows added to the server
    qint64 onServer = 0; // rows of the file the server already held (built-in, merged)
    qint64 leftOut = 0;  // rows no test to copy needs (migrate --only-new)
    qint64 serverBefore = 0;
    qint64 serverAfter = 0;

    bool balanced() const {
        return copied + onServer + leftOut == inFile && serverAfter - serverBefore == copied;
    }
};

class MigrationCounts {
public:
    TableCount& table(const QString& name);
    const QList<TableCount>& tables() const { return m_tables; }
    QList<TableCount>& tables() { return m_tables; }

    // The first table whose rows do not add up, with the figures; empty when all do.
    QString imbalance() const;
    // Aligned lines with a heading, one table per line (a "left out" column when any was).
    QStringList lines() const;

private:
    QList<TableCount> m_tables;
};

} // namespace kez
