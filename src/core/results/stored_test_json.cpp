/*
 * Turns stored tests into JSON objects, JSON text and listing cells. listingStatement selects the
 * tests with their client's name and mode's name; ListingColumns finds each column's place in that
 * result once, and ListedTest pairs those places with one row's values to give json(), writeJson()
 * (the same text written directly) and listingCells(). forEachStoredTest reads the listing in
 * pages keyed on the test id, ending each statement before its rows are visited, and
 * storedTestsJson collects them into one array. storedTestJson reads one test through the same
 * statement, then adds its steps, a visual field analysis and its change standing.
 */
#include "results/stored_test_json.h"

#include "data/bound_statement.h"
#include "data/server_schema_check.h"
#include "data/unix_time.h"
#include "insights/change_json.h"
#include "insights/visual_field_json.h"
#include "results/grid_text.h"
#include "results/json_text_writer.h"

#include <QJsonDocument>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <array>
#include <vector>

namespace kez {

namespace {

// Aliases of the two joined columns; ListingColumns picks them out by these names so they stay out
// of the "test" object.
const QString ClientNameColumn = QStringLiteral("kez_client_name");
const QString ModeNameColumn = QStringLiteral("kez_mode_name");

// Every integer type becomes a 64-bit JSON integer, a double a JSON number, a null JSON null, and
// anything else its text.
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
    // In SQL a concatenation with a null gives null, so a test without a client row gets a null
    // name.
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
    // The order by the unique id is what makes "test_UNID > afterId" the exact next page.
    statement.sql += QStringLiteral(" order by tests.test_UNID");
    // The limit is an int written into the text; 0 or below reads every row.
    if (limit > 0)
        statement.sql += QStringLiteral(" limit %1").arg(limit);
    return statement;
}

// The fields of the listing's cells for people, in their order (the date, the client's name and
// the mode's come from elsewhere).
enum ListedField {
    TestIdField,
    ClientIdField,
    LightCountField,
    RtMinField,
    RtAveField,
    RtMaxField,
    RtTotalField,
    GoHitsField,
    NoGoHitsField,
    AdminIdField,
    CommentField,
    // ListedFieldCount sizes ListedFieldColumns and ListingColumns::listed.
    ListedFieldCount
};
// The columns in the enum's order; the AdminID cell is read from test_SPARE_INT.
constexpr std::array<const char*, ListedFieldCount> ListedFieldColumns{
    "test_UNID",     "client_UNID",    "test_LIGHT_COUNT", "test_RT_MIN",    "test_RT_AVE", "test_RT_MAX",
    "test_RT_TOTAL", "test_RT_GOHITS", "test_RT_NOGOHITS", "test_SPARE_INT", "test_COMMENT"};

// The same four integer types that jsonOf writes as integers.
bool isWholeNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The JSON text of jsonOf(value), written without building the value.
void writeValue(JsonTextWriter& json, const QVariant& value) {
    // The branches follow jsonOf's, so writeJson's text agrees with json()'s.
    if (value.isNull())
        json.null();
    else if (isWholeNumber(value))
        json.integer(value.toLongLong());
    else if (value.typeId() == QMetaType::Double)
        json.number(value.toDouble());
    else
        json.string(value.toString());
}

// What a reader of jsonOf(value) gets back as a text: a missing name or a number reads as empty.
QString jsonText(const QVariant& value) {
    if (value.isNull() || isWholeNumber(value) || value.typeId() == QMetaType::Double)
        return {};
    return value.toString();
}

// A value as the grid shows it, taken from what jsonOf(value) holds: a double the object keeps
// as an integer is shown whole, and a value it holds as a text as that text.
QString listedCellText(const QVariant& value) {
    // When JsonTextWriter::keepsAsInteger holds for a stored double, the grid shows the truncated
    // whole number, as the JSON has it; everything else goes to gridCellText.
    if (!value.isNull() && value.typeId() == QMetaType::Double &&
        JsonTextWriter::keepsAsInteger(value.toDouble()))
        return QString::number(qint64(value.toDouble()));
    return gridCellText(value);
}

// A static null value, so value() can return a reference that stays valid for a column the result
// lacks.
const QVariant& missingValue() {
    static const QVariant nothing;
    return nothing;
}

// The caller's error pointer may be null; the text is then dropped and only the empty result is
// returned.
template <typename T> std::optional<T> failed(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

// Where the listing's columns stand in its result, found once per statement: a listing of a
// million tests would otherwise look every column up by name for every row.
struct ListingColumns {
    explicit ListingColumns(const QSqlRecord& record) : count(record.count()) {
        // -1 marks a listed column the result lacks, and value() then gives the null value.
        listed.fill(-1);
        for (int i = 0; i < count; ++i) {
            // Names are compared after schemaColumnSpelling, so the ListedFieldColumns and alias
            // comparisons see the same spelling.
            const QString name = schemaColumnSpelling(record.fieldName(i));
            if (name == ClientNameColumn)
                clientName = i;
            else if (name == ModeNameColumn)
                modeName = i;
            else
                fields.emplace_back(i, name);
            // test_CREATION is both recorded here and kept among `fields`, since the else chain
            // above has already added it.
            if (name == QLatin1String("test_CREATION"))
                created = i;
            for (int field = 0; field < ListedFieldCount; ++field) {
                if (name == QLatin1String(ListedFieldColumns[field]))
                    listed[field] = i;
            }
        }
        // QJsonObject keeps its members sorted by name, and its text has them in that order.
        std::sort(fields.begin(), fields.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    // The values of the current row, in the statement's order.
    std::vector<QVariant> rowValues(const QSqlQuery& query) const {
        // Copies every column of the current row; ListedTest keeps a pointer into this vector, so
        // it must outlive the ListedTest.
        std::vector<QVariant> values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.push_back(query.value(i));
        return values;
    }

    int count = 0;
    std::vector<std::pair<int, QString>> fields; // the tests table's own columns, by name
    int clientName = -1;
    int modeName = -1;
    int created = -1;
    std::array<int, ListedFieldCount> listed{};
};

const QVariant& ListedTest::value(int column) const {
    // A negative column means the result lacks it: the value reads as null.
    return column >= 0 ? m_values[column] : missingValue();
}

qint64 ListedTest::id() const {
    // A result without test_UNID reads as id 0, since a null value converts to 0.
    return value(m_columns.listed[TestIdField]).toLongLong();
}

QJsonObject ListedTest::json() const {
    QJsonObject fields;
    for (const auto& [index, name] : m_columns.fields)
        fields.insert(name, jsonOf(m_values[index]));
    QJsonObject test;
    test.insert(QStringLiteral("format"), QStringLiteral("kez-test/1"));
    test.insert(QStringLiteral("test"), fields);
    const QVariant& created = value(m_columns.created);
    // A null creation time stays null instead of being turned into a time text.
    test.insert(QStringLiteral("created_local"), created.isNull()
                                                     ? QJsonValue(QJsonValue::Null)
                                                     : QJsonValue(StoredTimeIsoText(created.toLongLong())));
    test.insert(QStringLiteral("mode_name"), jsonOf(value(m_columns.modeName)));
    QJsonObject client;
    client.insert(QStringLiteral("id"), jsonOf(value(m_columns.listed[ClientIdField])));
    client.insert(QStringLiteral("name"), jsonOf(value(m_columns.clientName)));
    test.insert(QStringLiteral("client"), client);
    return test;
}

// Any member added to json() must be written here at its sorted place too, or the two texts
// differ.
void ListedTest::writeJson(JsonTextWriter& json) const {
    // The members of json() in its text's order: sorted by name.
    json.beginObject();
    json.key(u"client");
    json.beginObject();
    json.key(u"id");
    writeValue(json, value(m_columns.listed[ClientIdField]));
    json.key(u"name");
    writeValue(json, value(m_columns.clientName));
    json.endObject();
    json.key(u"created_local");
    const QVariant& created = value(m_columns.created);
    if (created.isNull())
        json.null();
    else
        json.string(StoredTimeIsoText(created.toLongLong()));
    json.key(u"format");
    json.string(u"kez-test/1");
    json.key(u"mode_name");
    writeValue(json, value(m_columns.modeName));
    json.key(u"test");
    json.beginObject();
    // `fields` was sorted by name in ListingColumns, so these keys come out in QJsonObject's
    // order.
    for (const auto& [index, name] : m_columns.fields) {
        json.key(name);
        writeValue(json, m_values[index]);
    }
    json.endObject();
    json.endObject();
}

QStringList ListedTest::listingCells() const {
    // Each cell goes through listedCellText; a column the result lacks gives the text of a null
    // value.
    auto field = [this](ListedField which) { return listedCellText(value(m_columns.listed[which])); };
    const QVariant& created = value(m_columns.created);
    // A creation time that is neither a number nor null gets an empty cell; a double is truncated
    // to whole seconds.
    const bool createdIsNumber =
        !created.isNull() && (isWholeNumber(created) || created.typeId() == QMetaType::Double);
    // Fourteen cells, in the order of storedTestListingHeadings.
    return {field(TestIdField),
            createdIsNumber ? StoredTimeText(qint64(created.toDouble())) : QString(),
            field(ClientIdField),
            jsonText(value(m_columns.clientName)),
            jsonText(value(m_columns.modeName)),
            field(LightCountField),
            field(RtMinField),
            field(RtAveField),
            field(RtMaxField),
            field(RtTotalField),
            field(GoHitsField),
            field(NoGoHitsField),
            field(AdminIdField),
            field(CommentField)};
}

std::optional<QJsonObject> storedTestJson(const QSqlDatabase& db, qint64 testId, QString* error) {
    QSqlQuery query(db);
    // An empty listing adds no condition, so only the test id narrows the statement.
    QString failure = execBound(query, listingStatement({}, testId));
    if (!failure.isEmpty())
        return failed<QJsonObject>(error, failure);
    if (!query.next())
        return failed<QJsonObject>(error, QStringLiteral("Test %1 is not stored.").arg(testId));
    // The columns are found only after next(), once there is a row, and the values are read from
    // that row.
    const ListingColumns columns(query.record());
    const std::vector<QVariant> values = columns.rowValues(query);
    QJsonObject test = ListedTest(columns, values.data()).json();
    // The first statement is finished before the steps are read, so its row does not stay open
    // while the next runs.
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
    // Mode and panel type are read back from the "test" object already built; a missing column
    // reads as 0.
    field.modeCode = row.value(QStringLiteral("test_TYPE")).toInt();
    field.panelType = row.value(QStringLiteral("test_PANEL_TYPE")).toInt();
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
                          const std::function<void(const ListedTest& test)>& visit, int pageSize) {
    // A page size of 0 or below falls back to StoredTestPageSize.
    const int limit = pageSize > 0 ? pageSize : StoredTestPageSize;
    std::optional<qint64> afterId;
    // Each ListedTest points into this vector, which is cleared for the next page; `visit` must
    // not keep a test past its call.
    std::vector<QVariant> page; // the page's rows one after the other, kept for its capacity
    for (;;) {
        page.clear();
        std::optional<ListingColumns> columns;
        {
            // The statement ends with this block, before the page is handed on: the caller may
            // write for as long as it likes without holding the database's read lock.
            QSqlQuery query(db);
            query.setForwardOnly(true);
            const QString failure = execBound(query, listingStatement(listing, std::nullopt, afterId, limit));
            if (!failure.isEmpty())
                return failure;
            columns.emplace(query.record());
            // The reservation uses the requested limit, since this page may hold that many rows.
            page.reserve(std::size_t(limit) * columns->count);
            while (query.next()) {
                for (int i = 0; i < columns->count; ++i)
                    page.push_back(query.value(i));
            }
            // next() returns false both at the end and on a failed step; lastError tells them
            // apart.
            if (query.lastError().isValid())
                return query.lastError().text();
        }
        // A result with no columns counts as zero tests, and the loop then ends.
        const std::size_t tests = columns->count > 0 ? page.size() / columns->count : 0;
        for (std::size_t i = 0; i < tests; ++i) {
            const ListedTest test(*columns, page.data() + i * columns->count);
            visit(test);
            // The next page starts after the last test visited, since the statement is ordered by
            // id.
            afterId = test.id();
        }
        // Only a short page proves the end; with exactly `limit` tests left, one more statement
        // reads zero rows.
        if (tests < std::size_t(limit))
            return {};
    }
}

std::optional<QJsonArray> storedTestsJson(const QSqlDatabase& db, const StoredTestListing& listing,
                                          QString* error) {
    QJsonArray tests;
    // Every test's object is held in the array at once; on failure the tests gathered so far are
    // dropped.
    const QString failure =
        forEachStoredTest(db, listing, [&tests](const ListedTest& test) { tests.append(test.json()); });
    if (!failure.isEmpty())
        return failed<QJsonArray>(error, failure);
    return tests;
}

QStringList storedTestListingHeadings() {
    // The headings of listingCells, in the same order.
    return {QStringLiteral("TestID"),   QStringLiteral("DateTime"),  QStringLiteral("ClientID"),
            QStringLiteral("Client"),   QStringLiteral("Test Mode"), QStringLiteral("#Lights"),
            QStringLiteral("RT Min"),   QStringLiteral("RT Ave"),    QStringLiteral("RT Max"),
            QStringLiteral("RT Total"), QStringLiteral("Hits Go%"),  QStringLiteral("Hits NG%"),
            QStringLiteral("AdminID"),  QStringLiteral("Comment")};
}

} // namespace kez
