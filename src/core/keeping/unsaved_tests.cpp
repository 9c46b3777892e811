#include "keeping/unsaved_tests.h"

#include "data/test_mode.h"
#include "reports/csv_writer.h"
#include "settings/panel_type.h"
#include "settings/root_folder.h"
#include "touch/touch_board_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

namespace kez {

namespace {

constexpr qint64 IntMax = std::numeric_limits<int>::max();
// Stored colour values are signed 32-bit (see storedFromColourValue).
constexpr qint64 ColourMin = std::numeric_limits<qint32>::min();
constexpr qint64 ColourMax = std::numeric_limits<qint32>::max();
// The bench's interval boxes hold four digits.
constexpr qint64 LongestIntervalMs = 9999;
// Seconds as a JSON number stay exact up to 2^53.
constexpr qint64 LatestSecond = qint64(1) << 53;

enum class Kind {
    Number, // a JSON integer from minimum to maximum
    Id,     // a text holding a row's id, a whole number from 1 ("7"), as the bench holds it
    Text,   // any text
    Flag,   // true or false
    Board,  // an object of the touch board's figures, each checked as BoardFields says
};

using Member = std::variant<int CompletedTest::*, qint64 CompletedTest::*, QString CompletedTest::*,
                            bool CompletedTest::*, std::optional<TouchBoardRecord> CompletedTest::*>;

// One value of a kept file. The writer and the reader both go through this table, so they
// cannot drift apart, and the reader checks every value's type and range: a wrong type is
// never read as 0. A field added later is one more row (optional: files without it keep the
// member's default).
struct Field {
    const char* name;
    Member member;
    Kind kind;
    qint64 minimum = 0;
    qint64 maximum = 0;
    bool optional = false;
};

const Field Fields[] = {
    {"batch", &CompletedTest::batchId, Kind::Number, 0, IntMax}, // 0: run on its own
    {"client", &CompletedTest::clientId, Kind::Id},
    {"protocol", &CompletedTest::protocolId, Kind::Id},
    {"panel_type", &CompletedTest::panelType, Kind::Number, PanelType80, PanelType32Landscape},
    {"mode", &CompletedTest::mode, Kind::Number, 0, TestModeCount - 1},
    {"comment", &CompletedTest::comment, Kind::Text},
    {"interval", &CompletedTest::interval, Kind::Number, 0, LongestIntervalMs},
    {"random_min", &CompletedTest::randomMin, Kind::Number, 0, LongestIntervalMs},
    {"random_max", &CompletedTest::randomMax, Kind::Number, 0, LongestIntervalMs},
    {"intensity", &CompletedTest::intensity, Kind::Number, 1, 10},
    {"go_colour", &CompletedTest::goColour, Kind::Number, 0, 4},
    {"go_custom1", &CompletedTest::goCustom1, Kind::Number, ColourMin, ColourMax},
    {"go_custom2", &CompletedTest::goCustom2, Kind::Number, ColourMin, ColourMax},
    {"nogo_colour", &CompletedTest::noGoColour, Kind::Number, 0, 4},
    {"nogo_custom1", &CompletedTest::noGoCustom1, Kind::Number, ColourMin, ColourMax},
    {"nogo_custom2", &CompletedTest::noGoCustom2, Kind::Number, ColourMin, ColourMax},
    {"adjacency_x", &CompletedTest::adjacencyX, Kind::Number, -2, 2},
    {"adjacency_y", &CompletedTest::adjacencyY, Kind::Number, -2, 2},
    {"light_count", &CompletedTest::lightCount, Kind::Number, 1, IntMax},
    {"protocol_modified", &CompletedTest::protocolModified, Kind::Flag},
    {"admin", &CompletedTest::adminId, Kind::Id},
    {"ended", &CompletedTest::endedSeconds, Kind::Number, 1, LatestSecond},
    // The identity the save records with the test; files kept before identities existed have none.
    {"kept_id", &CompletedTest::keptId, Kind::Text, 0, 0, true},
    // Only a test run on the touch board has it; a file without it (and every file kept before the
    // board existed) is a test on a light panel, with nothing taken off its times.
    {"touch_board", &CompletedTest::touchBoard, Kind::Board, 0, 0, true},
};
const char* const SummaryField = "summary";
const char* const ResultsField = "results";

// The members of "touch_board", all of them required: whole numbers of a count or a delay, and the
// frame lag's figures in ms (fractions allowed).
struct BoardField {
    const char* name;
    std::variant<int TouchBoardRecord::*, double TimingFigures::*> member; // the latter of lightLagMs
    qint64 minimum;
    qint64 maximum;
};
const BoardField BoardFields[] = {
    {"display_delay_ms", &TouchBoardRecord::displayDelayMs, 0, MaxDisplayDelayMs},
    {"stray_touches", &TouchBoardRecord::strayTouches, 0, IntMax},
    {"frames", &TouchBoardRecord::framesMeasured, 0, IntMax},
    {"lag_median_ms", &TimingFigures::median, 0, IntMax},
    {"lag_p99_ms", &TimingFigures::p99, 0, IntMax},
    {"lag_max_ms", &TimingFigures::max, 0, IntMax},
};

QString key(const char* name) {
    return QString::fromLatin1(name);
}

// A value as the file has it, shortened, for a message.
QString shown(const QJsonValue& value) {
    if (value.isUndefined())
        return QStringLiteral("nothing");
    QString text = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    text = text.mid(1, text.size() - 2);
    constexpr int Longest = 40;
    return text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text;
}

// The whole number a JSON value holds, when it is one from minimum to maximum.
std::optional<qint64> integerIn(const QJsonValue& value, qint64 minimum, qint64 maximum) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!(number >= double(minimum) && number <= double(maximum)) || std::trunc(number) != number)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString wholeNumberFrom(qint64 minimum, qint64 maximum) {
    return QStringLiteral("a whole number from %1 to %2").arg(minimum).arg(maximum);
}

// Reads the touch board's object; the reason it cannot, naming the member, otherwise.
QString readBoard(const QJsonValue& value, TouchBoardRecord& record) {
    const QString name = key("touch_board");
    if (!value.isObject())
        return QStringLiteral("\"%1\" must be an object of the touch board's figures, not %2")
            .arg(name, shown(value));
    const QJsonObject object = value.toObject();
    for (const QString& member : object.keys())
        if (std::none_of(std::begin(BoardFields), std::end(BoardFields),
                         [&member](const BoardField& field) { return member == key(field.name); }))
            return QStringLiteral("\"%1\" is no member of \"%2\"").arg(member.left(40), name);
    for (const BoardField& field : BoardFields) {
        const QJsonValue item = object.value(key(field.name));
        const QString itemName = name + QLatin1Char('.') + key(field.name);
        if (item.isUndefined())
            return QStringLiteral("\"%1\" is missing").arg(itemName);
        if (const auto* count = std::get_if<int TouchBoardRecord::*>(&field.member)) {
            const auto number = integerIn(item, field.minimum, field.maximum);
            if (!number)
                return QStringLiteral("\"%1\" must be %2, not %3")
                    .arg(itemName, wholeNumberFrom(field.minimum, field.maximum), shown(item));
            record.*(*count) = int(*number);
        } else {
            const double ms = item.toDouble(-1);
            if (!item.isDouble() || !(ms >= double(field.minimum) && ms <= double(field.maximum)))
                return QStringLiteral("\"%1\" must be a number of ms from %2 to %3, not %4")
                    .arg(itemName)
                    .arg(field.minimum)
                    .arg(field.maximum)
                    .arg(shown(item));
            record.lightLagMs.*std::get<double TimingFigures::*>(field.member) = ms;
        }
    }
    const TimingFigures& lag = record.lightLagMs;
    if (!(lag.median <= lag.p99 && lag.p99 <= lag.max))
        return QStringLiteral("\"%1\" has a frame lag whose median, 99th percentile and maximum are out of "
                              "order (%2, %3, %4 ms)")
            .arg(name)
            .arg(lag.median)
            .arg(lag.p99)
            .arg(lag.max);
    return {};
}

QJsonObject writtenBoard(const TouchBoardRecord& record) {
    QJsonObject object;
    for (const BoardField& field : BoardFields) {
        if (const auto* count = std::get_if<int TouchBoardRecord::*>(&field.member))
            object[key(field.name)] = record.*(*count);
        else
            object[key(field.name)] = record.lightLagMs.*std::get<double TimingFigures::*>(field.member);
    }
    return object;
}

// Reads one field into the test; the reason it cannot, naming the field, otherwise.
QString readField(const Field& field, const QJsonValue& value, CompletedTest& test) {
    const QString name = key(field.name);
    if (value.isUndefined())
        return QStringLiteral("\"%1\" is missing").arg(name);
    QString expected;
    switch (field.kind) {
    case Kind::Number:
        if (const auto number = integerIn(value, field.minimum, field.maximum)) {
            if (const auto* member = std::get_if<int CompletedTest::*>(&field.member))
                test.*(*member) = int(*number);
            else
                test.*std::get<qint64 CompletedTest::*>(field.member) = *number;
            return {};
        }
        expected = wholeNumberFrom(field.minimum, field.maximum);
        break;
    case Kind::Id: {
        static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,17}$"));
        if (value.isString() && digits.match(value.toString()).hasMatch()) {
            test.*std::get<QString CompletedTest::*>(field.member) = value.toString();
            return {};
        }
        expected = QStringLiteral("the text of an id, a whole number from 1 such as \"7\"");
        break;
    }
    case Kind::Text:
        if (value.isString()) {
            test.*std::get<QString CompletedTest::*>(field.member) = value.toString();
            return {};
        }
        expected = QStringLiteral("a text");
        break;
    case Kind::Flag:
        if (value.isBool()) {
            test.*std::get<bool CompletedTest::*>(field.member) = value.toBool();
            return {};
        }
        expected = QStringLiteral("true or false");
        break;
    case Kind::Board: {
        TouchBoardRecord record;
        if (QString why = readBoard(value, record); !why.isEmpty())
            return why;
        test.*std::get<std::optional<TouchBoardRecord> CompletedTest::*>(field.member) = record;
        return {};
    }
    }
    return QStringLiteral("\"%1\" must be %2, not %3").arg(name, expected, shown(value));
}

// Undefined for an optional field the test has nothing for.
QJsonValue writtenField(const Field& field, const CompletedTest& test) {
    return std::visit(
        [&test](auto member) -> QJsonValue {
            using Value = std::remove_cvref_t<decltype(test.*member)>;
            if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, qint64>)
                return QJsonValue(qint64(test.*member));
            else if constexpr (std::is_same_v<Value, std::optional<TouchBoardRecord>>)
                return test.*member ? QJsonValue(writtenBoard(*(test.*member)))
                                    : QJsonValue(QJsonValue::Undefined);
            else
                return QJsonValue(test.*member);
        },
        field.member);
}

// The summary: minimum, average, maximum and total in ms, then the go and no-go hit percentages.
QString readSummary(const QJsonValue& value, TestSummary& summary) {
    const QString name = key(SummaryField);
    const QJsonArray items = value.toArray();
    if (!value.isArray() || items.size() != 6)
        return value.isUndefined()
                   ? QStringLiteral("\"%1\" is missing").arg(name)
                   : QStringLiteral("\"%1\" must be a list of 6 numbers, not %2").arg(name, shown(value));
    int* times[] = {&summary.minimum, &summary.average, &summary.maximum, &summary.total};
    for (int i = 0; i < 4; ++i) {
        const auto time = integerIn(items[i], 0, IntMax);
        if (!time)
            return QStringLiteral("\"%1\" item %2 must be %3 (ms), not %4")
                .arg(name)
                .arg(i + 1)
                .arg(wholeNumberFrom(0, IntMax), shown(items[i]));
        *times[i] = int(*time);
    }
    float* percents[] = {&summary.goHits, &summary.noGoHits};
    for (int i = 0; i < 2; ++i) {
        const QJsonValue& item = items[4 + i];
        if (!item.isDouble() || !(item.toDouble() >= 0 && item.toDouble() <= 100))
            return QStringLiteral("\"%1\" item %2 must be a percentage from 0 to 100, not %3")
                .arg(name)
                .arg(5 + i)
                .arg(shown(item));
        *percents[i] = static_cast<float>(item.toDouble());
    }
    return {};
}

// The results, one [no-go 0|1, Q, L, time 1, time 2] per step.
QString readResults(const QJsonValue& value, std::vector<StepResult>& results) {
    const QString name = key(ResultsField);
    if (!value.isArray())
        return value.isUndefined()
                   ? QStringLiteral("\"%1\" is missing").arg(name)
                   : QStringLiteral("\"%1\" must be a list of steps, not %2").arg(name, shown(value));
    const QJsonArray steps = value.toArray();
    results.reserve(std::size_t(steps.size()));
    for (qsizetype index = 0; index < steps.size(); ++index) {
        const QJsonArray step = steps[index].toArray();
        std::optional<qint64> items[5];
        if (step.size() == 5) {
            items[0] = integerIn(step[0], 0, 1);
            items[1] = integerIn(step[1], std::numeric_limits<int>::min(), IntMax);
            items[2] = integerIn(step[2], std::numeric_limits<int>::min(), IntMax);
            items[3] = integerIn(step[3], 0, IntMax);
            items[4] = integerIn(step[4], 0, IntMax);
        }
        if (!std::all_of(std::begin(items), std::end(items),
                         [](const auto& item) { return item.has_value(); }))
            return QStringLiteral("\"%1\" step %2 must be [no-go 0 or 1, Q, L, time 1, time 2] with whole "
                                  "numbers and times from 0 ms, not %3")
                .arg(name)
                .arg(index + 1)
                .arg(shown(steps[index]));
        results.push_back(
            StepResult{*items[0] != 0, int(*items[1]), int(*items[2]), int(*items[3]), int(*items[4])});
    }
    return {};
}

} // namespace

QString unsavedTestsFolder(const RootFolder& root) {
    return QFileInfo(root.databaseFile()).absolutePath() + QStringLiteral("/unsaved tests");
}

QByteArray unsavedTestToJson(const CompletedTest& test) {
    QJsonObject object;
    for (const Field& field : Fields)
        if (const QJsonValue value = writtenField(field, test); !value.isUndefined())
            object[key(field.name)] = value;
    object[key(SummaryField)] = QJsonArray{test.summary.minimum,
                                           test.summary.average,
                                           test.summary.maximum,
                                           test.summary.total,
                                           static_cast<double>(test.summary.goHits),
                                           static_cast<double>(test.summary.noGoHits)};
    QJsonArray results;
    for (const StepResult& step : test.results)
        results.append(QJsonArray{step.noGo ? 1 : 0, step.q, step.l, step.time1, step.time2});
    object[key(ResultsField)] = results;
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<CompletedTest> unsavedTestFromJson(const QByteArray& json, QString* error) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a kept test");
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // A field this program does not know may hold what it cannot store: such a file is left
    // alone rather than stored without it.
    for (const QString& name : object.keys()) {
        const bool known = name == key(SummaryField) || name == key(ResultsField) ||
                           std::any_of(std::begin(Fields), std::end(Fields),
                                       [&name](const Field& field) { return name == key(field.name); });
        if (!known) {
            *error = QStringLiteral("\"%1\" is no field of a kept test").arg(name.left(40));
            return std::nullopt;
        }
    }
    CompletedTest test;
    for (const Field& field : Fields) {
        const QJsonValue value = object.value(key(field.name));
        if (field.optional && value.isUndefined())
            continue;
        if (QString why = readField(field, value, test); !why.isEmpty()) {
            *error = why;
            return std::nullopt;
        }
    }
    QString why = readSummary(object.value(key(SummaryField)), test.summary);
    if (why.isEmpty())
        why = readResults(object.value(key(ResultsField)), test.results);
    if (!why.isEmpty()) {
        *error = why;
        return std::nullopt;
    }
    return test;
}

std::optional<CompletedTest> readKeptTestFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    // Read no further than the limit: a file that is larger (or grows meanwhile) is no kept test,
    // and reading it whole could take the memory of the machine.
    const QByteArray json = file.read(MaxKeptFileBytes + 1);
    if (json.size() > MaxKeptFileBytes) {
        *error = QStringLiteral("the file is larger than %1 MB, more than any kept test takes")
                     .arg(MaxKeptFileBytes / (1024 * 1024));
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return std::nullopt;
    }
    return unsavedTestFromJson(json, error);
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
