#include "results/stored_test_json.h"

#include "data/bound_statement.h"
#include "data/server_schema_check.h"
#include "data/unix_time.h"
#include "insights/change_json.h"
#include "insights/visual_field_json.h"
#include "results/grid_text.h"

#include <QJsonDocument>
#include <QSqlField>
#include <QSqlRecord>
#include <vector>

namespace kez {

namespace {

const QString ClientNameColumn = QStringLiteral("kez_client_name");
const QString ModeNameColumn = QStringLiteral("kez_mode_name");

QJsonValue jsonOf(const QVariant& value) {
    if (value.isNull())
        return QJsonValue::Null;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
        return QJsonValue(value.toDouble());
    default:
        return QJsonValue(value.toString());
    }
}

// Left joins: a test whose client row is missing is still listed, with a null name.
// `afterId` and `limit` read one page of the listing (keyset on the id, which is unique).
BoundStatement listingStatement(const StoredTestListing& listing, std::optional<qint64> testId,
                                std::optional<qint64> afterId = std::nullopt, int limit = 0) {
    BoundStatement statement;
    statement.sql =
        QStringLiteral(
            "select tests.*, clients.client_FIRSTNAME ||' '|| clients.client_LASTNAME as %1, "
            "protocoltypes.protocol_TYPE_NAME as %2 from tests left join clients on clients.client_UNID = "
            "tests.client_UNID left join protocoltypes on protocoltypes.protocol_TYPE = tests.test_TYPE "
            "where 1 = 1")
            .arg(ClientNameColumn, ModeNameColumn);
    if (testId) {
        statement.sql += QStringLiteral(" and tests.test_UNID = ?");
        statement.values << *testId;
    }
    if (listing.clientId) {
        statement.sql += QStringLiteral(" and tests.client_UNID = ?");
        statement.values << *listing.clientId;
    }
    if (listing.mode) {
        statement.sql += QStringLiteral(" and tests.test_TYPE = ?");
        statement.values << *listing.mode;
    }
    if (listing.createdFrom) {
        statement.sql += QStringLiteral(" and tests.test_CREATION >= ?");
        statement.values << *listing.createdFrom;
    }
    if (afterId) {
        statement.sql += QStringLiteral(" and tests.test_UNID > ?");
        statement.values << *afterId;
    }
    statement.sql += QStringLiteral(" order by tests.test_UNID");
    if (limit > 0)
        statement.sql += QStringLiteral(" limit %1").arg(limit);
    return statement;
}

// Where the listing's columns stand in its result, found once per statement: a listing of a
// million tests would otherwise look every column up by name for every row.
struct ListingColumns {
    explicit ListingColumns(const QSqlRecord& record) {
        for (int i = 0; i < record.count(); ++i) {
            const QString name = schemaColumnSpelling(record.fieldName(i));
            if (name == ClientNameColumn)
                clientName = i;
            else if (name == ModeNameColumn)
                modeName = i;
            else
                fields.emplace_back(i, name);
            if (name == QLatin1String("test_CREATION"))
                created = i;
            else if (name == QLatin1String("client_UNID"))
                clientId = i;
            else if (name == QLatin1String("test_UNID"))
                testId = i;
        }
    }
    std::vector<std::pair<int, QString>> fields; // the tests table's own columns
    int clientName = -1;
    int modeName = -1;
    int created = -1;
    int clientId = -1;
    int testId = -1;
};

QJsonObject testObject(const QSqlQuery& query, const ListingColumns& columns) {
    QJsonObject fields;
    for (const auto& [index, name] : columns.fields)
        fields.insert(name, jsonOf(query.value(index)));
    QJsonObject test;
    test.insert(QStringLiteral("format"), QStringLiteral("kez-test/1"));
    test.insert(QStringLiteral("test"), fields);
    const QVariant created = query.value(columns.created);
    test.insert(QStringLiteral("created_local"),
                created.isNull() ? QJsonValue(QJsonValue::Null)
                                 : QJsonValue(StoredTimeIsoText(created.toLongLong())));
    test.insert(QStringLiteral("mode_name"), jsonOf(query.value(columns.modeName)));
    QJsonObject client;
    client.insert(QStringLiteral("id"), jsonOf(query.value(columns.clientId)));
    client.insert(QStringLiteral("name"), jsonOf(query.value(columns.clientName)));
    test.insert(QStringLiteral("client"), client);
    return test;
}

template <typename T> std::optional<T> failed(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

std::optional<QJsonObject> storedTestJson(const QSqlDatabase& db, qint64 testId, QString* error) {
    QSqlQuery query(db);
    QString failure = execBound(query, listingStatement({}, testId));
    if (!failure.isEmpty())
        return failed<QJsonObject>(error, failure);
    if (!query.next())
        return failed<QJsonObject>(error, QStringLiteral("Test %1 is not stored.").arg(testId));
    QJsonObject test = testObject(query, ListingColumns(query.record()));
    query.finish();

    QSqlQuery steps(db);
    steps.setForwardOnly(true);
    failure =
        execBound(steps, {QStringLiteral("select result_AUX, result_Q, result_L, result_TIME1, result_TIME2 "
                                         "from results where test_UNID = ? order by result_UNID"),
                          {testId}});
    if (!failure.isEmpty())
        return failed<QJsonObject>(error, failure);
    QJsonArray stepList;
    const QJsonObject row = test.value(QStringLiteral("test")).toObject();
    FieldTest field;
    field.modeCode = row.value(QStringLiteral("test_TYPE")).toInt();
    field.panelType = row.value(QStringLiteral("test_PANEL_TYPE")).toInt();
    field.created = qint64(row.value(QStringLiteral("test_CREATION")).toDouble());
    while (steps.next()) {
        field.steps.push_back({steps.value(1).toInt(), steps.value(2).toInt(), steps.value(0).toInt() != 0,
                               steps.value(3).toInt(), steps.value(4).toInt()});
        QJsonObject step;
        step.insert(QStringLiteral("go_nogo"),
                    steps.value(0).toInt() == 1 ? QStringLiteral("N") : QStringLiteral("G"));
        step.insert(QStringLiteral("q"), steps.value(1).toInt());
        step.insert(QStringLiteral("l"), steps.value(2).toInt());
        step.insert(QStringLiteral("time1"), steps.value(3).toInt());
        step.insert(QStringLiteral("time2"), steps.value(4).toInt());
        stepList.append(step);
    }
    test.insert(QStringLiteral("steps"), stepList);
    test.insert(QStringLiteral("field"), visualFieldJson(analyseVisualField(field)));
    // Its change against its series' baseline and its place among the protocol's clients.
    const std::optional<TestStanding> standing = ChangeReader(db).standing(testId, {}, &failure);
    if (!standing)
        return failed<QJsonObject>(error, failure);
    test.insert(QStringLiteral("change"), standingJson(*standing));
    return test;
}

QString forEachStoredTest(const QSqlDatabase& db, const StoredTestListing& listing,
                          const std::function<void(const QJsonObject& test)>& visit, int pageSize) {
    const int limit = pageSize > 0 ? pageSize : StoredTestPageSize;
    std::optional<qint64> afterId;
    for (;;) {
        std::vector<QJsonObject> page;
        page.reserve(limit);
        {
            // The statement ends with this block, before the page is handed on: the caller may
            // write for as long as it likes without holding the database's read lock.
            QSqlQuery query(db);
            query.setForwardOnly(true);
            const QString failure = execBound(query, listingStatement(listing, std::nullopt, afterId, limit));
            if (!failure.isEmpty())
                return failure;
            const ListingColumns columns(query.record());
            while (query.next()) {
                page.push_back(testObject(query, columns));
                afterId = query.value(columns.testId).toLongLong();
            }
            if (query.lastError().isValid())
                return query.lastError().text();
        }
        for (const QJsonObject& test : page)
            visit(test);
        if (int(page.size()) < limit)
            return {};
    }
}

std::optional<QJsonArray> storedTestsJson(const QSqlDatabase& db, const StoredTestListing& listing,
                                          QString* error) {
    QJsonArray tests;
    const QString failure =
        forEachStoredTest(db, listing, [&tests](const QJsonObject& test) { tests.append(test); });
    if (!failure.isEmpty())
        return failed<QJsonArray>(error, failure);
    return tests;
}

QByteArray JsonArrayStream::element(const QJsonObject& object) {
    // The object's own indented text, one level deeper, as the whole array's text holds it.
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QByteArray out = m_started ? QByteArrayLiteral(",\n") : QByteArrayLiteral("[\n");
    m_started = true;
    out.reserve(out.size() + text.size() + text.count('\n') * 4);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        out += "    ";
        out += QByteArrayView(text).sliced(start, end - start);
        start = end + 1;
        if (start < text.size())
            out += '\n';
    }
    return out;
}

QByteArray JsonArrayStream::finish() const {
    return m_started ? QByteArrayLiteral("\n]\n") : QByteArrayLiteral("[\n]\n");
}

QStringList storedTestListingHeadings() {
    return {QStringLiteral("TestID"),   QStringLiteral("DateTime"),  QStringLiteral("ClientID"),
            QStringLiteral("Client"),   QStringLiteral("Test Mode"), QStringLiteral("#Lights"),
            QStringLiteral("RT Min"),   QStringLiteral("RT Ave"),    QStringLiteral("RT Max"),
            QStringLiteral("RT Total"), QStringLiteral("Hits Go%"),  QStringLiteral("Hits NG%"),
            QStringLiteral("AdminID"),  QStringLiteral("Comment")};
}

QStringList storedTestListingRow(const QJsonObject& test) {
    const QJsonObject fields = test.value(QStringLiteral("test")).toObject();
    // For people, as the results grid shows them (the JSON keeps the stored values whole).
    auto field = [&fields](const char* name) {
        return gridCellText(fields.value(QLatin1String(name)).toVariant());
    };
    const QJsonValue created = fields.value(QStringLiteral("test_CREATION"));
    return {field("test_UNID"),
            created.isDouble() ? StoredTimeText(qint64(created.toDouble())) : QString(),
            field("client_UNID"),
            test.value(QStringLiteral("client")).toObject().value(QStringLiteral("name")).toString(),
            test.value(QStringLiteral("mode_name")).toString(),
            field("test_LIGHT_COUNT"),
            field("test_RT_MIN"),
            field("test_RT_AVE"),
            field("test_RT_MAX"),
            field("test_RT_TOTAL"),
            field("test_RT_GOHITS"),
            field("test_RT_NOGOHITS"),
            field("test_SPARE_INT"),
            field("test_COMMENT")};
}

} // namespace kez
