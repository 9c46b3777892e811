#pragma once
// Whether a server database holds the trainer's tables as this program writes them: every table
// with its columns in storage order (every insert is positional), and the built-in protocols.

#include "data/installation_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kez {

struct ServerSchemaCheck {
    QString error;        // the database could not be read
    QStringList problems; // what differs from the expected schema; empty when all is well
    int builtInProtocols = 0;
    qint64 tests = 0;

    bool matches() const { return error.isEmpty() && problems.isEmpty(); }
};

ServerSchemaCheck checkServerSchema(QSqlDatabase db, const InstallationData& data);

// A column's name as the installation schema spells it ("test_UNID"): the server hands names back
// folded to lower case, and names that leave the program (JSON keys) must not depend on the
// back end. A name the schema does not know is returned as it is.
QString schemaColumnSpelling(const QString& name);

// The columns of each CREATE TABLE of the installation schema, in storage order.
QList<std::pair<QString, QStringList>> schemaTableColumns(const QStringList& schemaStatements);

} // namespace kez
