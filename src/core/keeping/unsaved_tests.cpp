#include "keeping/unsaved_tests.h"

#include "reports/csv_writer.h"
#include "settings/root_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace kez {

namespace {

// The integer fields, by name, so writing and reading cannot drift apart.
struct IntField {
    const char* name;
    int CompletedTest::*member;
};
constexpr IntField IntFields[] = {
    {"batch", &CompletedTest::batchId},
    {"panel_type", &CompletedTest::panelType},
    {"mode", &CompletedTest::mode},
    {"interval", &CompletedTest::interval},
    {"random_min", &CompletedTest::randomMin},
    {"random_max", &CompletedTest::randomMax},
    {"intensity", &CompletedTest::intensity},
    {"go_colour", &CompletedTest::goColour},
    {"nogo_colour", &CompletedTest::noGoColour},
    {"adjacency_x", &CompletedTest::adjacencyX},
    {"adjacency_y", &CompletedTest::adjacencyY},
    {"light_count", &CompletedTest::lightCount},
};
struct Int64Field {
    const char* name;
    qint64 CompletedTest::*member;
};
constexpr Int64Field Int64Fields[] = {
    {"go_custom1", &CompletedTest::goCustom1},     {"go_custom2", &CompletedTest::goCustom2},
    {"nogo_custom1", &CompletedTest::noGoCustom1}, {"nogo_custom2", &CompletedTest::noGoCustom2},
    {"ended", &CompletedTest::endedSeconds},
};
struct TextField {
    const char* name;
    QString CompletedTest::*member;
};
constexpr TextField TextFields[] = {
    {"client", &CompletedTest::clientId},
    {"protocol", &CompletedTest::protocolId},
    {"comment", &CompletedTest::comment},
    {"admin", &CompletedTest::adminId},
    {"kept_id", &CompletedTest::keptId}, // the identity the save records with the test
};

const QString TouchBoardKey = QStringLiteral("touch_board");

QString key(const char* name) {
    return QString::fromLatin1(name);
}

} // namespace

QString unsavedTestsFolder(const RootFolder& root) {
    return QFileInfo(root.databaseFile()).absolutePath() + QStringLiteral("/unsaved tests");
}

QByteArray unsavedTestToJson(const CompletedTest& test) {
    QJsonObject object;
    for (const IntField& field : IntFields)
        object[key(field.name)] = test.*field.member;
    for (const Int64Field& field : Int64Fields)
        object[key(field.name)] = static_cast<double>(test.*field.member); // exact below 2^53
    for (const TextField& field : TextFields)
        object[key(field.name)] = test.*field.member;
    object[QStringLiteral("protocol_modified")] = test.protocolModified;
    object[QStringLiteral("summary")] = QJsonArray{test.summary.minimum,
                                                   test.summary.average,
                                                   test.summary.maximum,
                                                   test.summary.total,
                                                   static_cast<double>(test.summary.goHits),
                                                   static_cast<double>(test.summary.noGoHits)};
    QJsonArray results;
    for (const StepResult& step : test.results)
        results.append(QJsonArray{step.noGo ? 1 : 0, step.q, step.l, step.time1, step.time2});
    object[QStringLiteral("results")] = results;
    // Only for a test run on the touch board; a file without it (and every file kept before the
    // board existed) is a test on a light panel, with nothing taken off its times.
    if (test.touchBoard) {
        const TouchBoardRecord& board = *test.touchBoard;
        object[TouchBoardKey] = QJsonObject{{QStringLiteral("display_delay_ms"), board.displayDelayMs},
                                            {QStringLiteral("stray_touches"), board.strayTouches},
                                            {QStringLiteral("frames"), board.framesMeasured},
                                            {QStringLiteral("lag_median_ms"), board.lightLagMs.median},
                                            {QStringLiteral("lag_p99_ms"), board.lightLagMs.p99},
                                            {QStringLiteral("lag_max_ms"), board.lightLagMs.max}};
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<CompletedTest> unsavedTestFromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject object = document.object();
    const QJsonArray summary = object.value(QStringLiteral("summary")).toArray();
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || summary.size() != 6 ||
        !object.value(QStringLiteral("results")).isArray()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a kept test");
        return std::nullopt;
    }
    CompletedTest test;
    for (const IntField& field : IntFields)
        test.*field.member = object.value(key(field.name)).toInt();
    for (const Int64Field& field : Int64Fields)
        test.*field.member = static_cast<qint64>(object.value(key(field.name)).toDouble());
    for (const TextField& field : TextFields)
        test.*field.member = object.value(key(field.name)).toString();
    test.protocolModified = object.value(QStringLiteral("protocol_modified")).toBool();
    test.summary = TestSummary{summary[0].toInt(),
                               summary[1].toInt(),
                               summary[2].toInt(),
                               summary[3].toInt(),
                               static_cast<float>(summary[4].toDouble()),
                               static_cast<float>(summary[5].toDouble())};
    for (const QJsonValue& value : object.value(QStringLiteral("results")).toArray()) {
        const QJsonArray step = value.toArray();
        if (step.size() != 5) {
            *error = QStringLiteral("a result is not [no-go, q, l, time 1, time 2]");
            return std::nullopt;
        }
        test.results.push_back(StepResult{step[0].toInt() != 0, step[1].toInt(), step[2].toInt(),
                                          step[3].toInt(), step[4].toInt()});
    }
    if (const QJsonValue board = object.value(TouchBoardKey); !board.isUndefined()) {
        const QJsonObject fields = board.toObject();
        if (!board.isObject() || !fields.value(QStringLiteral("display_delay_ms")).isDouble()) {
            *error = QStringLiteral("the touch board's record has no display delay");
            return std::nullopt;
        }
        TouchBoardRecord record;
        record.displayDelayMs = fields.value(QStringLiteral("display_delay_ms")).toInt();
        record.strayTouches = fields.value(QStringLiteral("stray_touches")).toInt();
        record.framesMeasured = fields.value(QStringLiteral("frames")).toInt();
        record.lightLagMs = TimingFigures{fields.value(QStringLiteral("lag_median_ms")).toDouble(),
                                          fields.value(QStringLiteral("lag_p99_ms")).toDouble(),
                                          fields.value(QStringLiteral("lag_max_ms")).toDouble()};
        test.touchBoard = record;
    }
    if (test.endedSeconds == 0 || test.clientId.isEmpty() || test.protocolId.isEmpty()) {
        *error = QStringLiteral("the test has no end time, client or protocol");
        return std::nullopt;
    }
    return test;
}

QString newKeptTestId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString keepUnsavedTest(const QString& folder, const CompletedTest& unidentified, QString* error) {
    CompletedTest test = unidentified;
    if (test.keptId.isEmpty())
        test.keptId = newKeptTestId();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
        return {};
    }
    // Named by the time it ended, so the files sort in the order the tests were run.
    const QString path = QDir(folder).filePath(QStringLiteral("test-%1-%2.json")
                                                   .arg(test.endedSeconds)
                                                   .arg(QUuid::createUuid().toString(QUuid::Id128).left(8)));
    if (!writeFileWhole(path, unsavedTestToJson(test), error))
        return {};
    return path;
}

} // namespace kez
