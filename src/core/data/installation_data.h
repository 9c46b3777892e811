#pragma once
// Everything the installer writes into a new database: the schema, the reference rows and
// the built-in protocols. The data is kept as text in data/ and embedded in the program.

#include "data/builtin_protocols.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

// Rows of one reference table, as read from a tab-separated file whose first line (after
// '#' comments) names the columns.
struct ReferenceTable {
    QString table;
    QStringList columns;
    QList<QStringList> rows;
};

// A cell holding exactly this text is written as the time of installing (ToUnixSeconds).
inline const QString InstallTimeMarker = QStringLiteral("@install_time");

struct InstallationData {
    QStringList schemaStatements;
    QList<ReferenceTable> referenceTables; // in the order they are written
    QList<BuiltInProtocol> protocols;
};

// Splits an SQL script into statements: each ends with ';' at the end of a line; "--" lines
// are comments.
QStringList splitSqlStatements(const QString& script);

// Reads a tab-separated reference table; on a malformed row returns nothing and sets `error`.
std::optional<ReferenceTable> parseReferenceTable(const QString& table, const QString& text,
                                                  const QString& source, QString* error);

// The data embedded in the program (the ":/install" resources).
std::optional<InstallationData> loadEmbeddedInstallationData(QString* error);

} // namespace kez
