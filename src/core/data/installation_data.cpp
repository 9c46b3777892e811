/*
 * Reads the installation data from the program's ":/install/" resources: the SQL schema, split
 * into statements, the tab-separated reference tables and the built-in protocol files.
 * loadEmbeddedInstallationData reads them in that order. It stops at the first resource that is
 * missing or malformed, leaves the message in `error`, and returns nothing partial.
 */
#include "installation_data.h"

#include <QFile>

namespace kez {

namespace {

const QString ResourceRoot = QStringLiteral(":/install/");

// Reference tables in the order they are written: the Administrator refers to objective 1.
const QStringList ReferenceTableNames = {QStringLiteral("objectives"), QStringLiteral("countries"),
                                         QStringLiteral("protocoltypes"), QStringLiteral("clients")};

// Each file may hold several protocols. They are appended in the order of this list.
const QStringList ProtocolFiles = {QStringLiteral("protocols/kez80.txt"),
                                   QStringLiteral("protocols/kez32p.txt"),
                                   QStringLiteral("protocols/kez32l.txt")};

// `error` may be null. The caller then learns only that the read failed.
std::optional<QString> readResource(const QString& relative, QString* error) {
    QFile file(ResourceRoot + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The installation data %1 is missing from the program: %2")
                         .arg(relative, file.errorString());
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Lines are trimmed and joined with '\n'. A ';' splits only at the end of a line, and a "--"
// comment is skipped only when it starts a line. A last statement without ';' is still kept.
// Example: "CREATE TABLE a (\n  x int\n);" gives one statement, "CREATE TABLE a (\nx int\n);".
QStringList splitSqlStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& rawLine : script.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            statements.append(current.trimmed());
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

// The first line that is neither blank nor a '#' comment is the header. Cells are not trimmed, so
// a trailing tab adds an empty cell and fails the count check. A header with no rows is accepted.
std::optional<ReferenceTable> parseReferenceTable(const QString& table, const QString& text,
                                                  const QString& source, QString* error) {
    ReferenceTable result;
    result.table = table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        // Strips the '\r' of a CRLF file, which would otherwise end up in the last cell.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (result.columns.isEmpty()) {
            result.columns = cells;
            continue;
        }
        // index + 1 counts blank and comment lines too, so the message names the file's own line,
        // as in "reference/countries.tsv:7: 3 values where the header names 4 columns".
        if (cells.size() != result.columns.size()) {
            if (error)
                *error = QStringLiteral("%1:%2: %3 values where the header names %4 columns")
                             .arg(source)
                             .arg(index + 1)
                             .arg(cells.size())
                             .arg(result.columns.size());
            return std::nullopt;
        }
        result.rows.append(cells);
    }
    // An empty file, or one holding only comments, has no header and fails.
    if (result.columns.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: no header line naming the columns").arg(source);
        return std::nullopt;
    }
    return result;
}

std::optional<InstallationData> loadEmbeddedInstallationData(QString* error) {
    InstallationData data;
    const auto schema = readResource(QStringLiteral("schema.sql"), error);
    if (!schema)
        return std::nullopt;
    data.schemaStatements = splitSqlStatements(*schema);

    for (const QString& table : ReferenceTableNames) {
        const QString relative = QStringLiteral("reference/%1.tsv").arg(table);
        const auto text = readResource(relative, error);
        if (!text)
            return std::nullopt;
        auto parsed = parseReferenceTable(table, *text, relative, error);
        if (!parsed)
            return std::nullopt;
        data.referenceTables.append(std::move(*parsed));
    }

    for (const QString& relative : ProtocolFiles) {
        const auto text = readResource(relative, error);
        if (!text)
            return std::nullopt;
        auto parsed = parseBuiltInProtocols(*text, relative, error);
        if (!parsed)
            return std::nullopt;
        data.protocols.append(std::move(*parsed));
    }
    return data;
}

} // namespace kez
