/*
 * Holds one row per settings record field, in record order, and answers name lookups, range checks
 * and operator messages from it. A command-line assignment goes through parseSettingsAssignment,
 * which finds the field and passes the value text to checkSettingsValue; describeSettingsProblem
 * turns the resulting check into a sentence. A row's position in the table is also its position in
 * the file, so offset() depends on the table keeping the struct's member order.
 */
#include "settings_fields.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kez {

namespace {

using R = SettingsRecord;
// The upper bound for the reserved fields, which also take any negative value, and for
// AdminClientId, whose real limit is which clients exist.
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// Switches and two-way choices are 0 or 1. The margins follow the dialog's up-downs (top and
// left up to 9.99 inches, right and bottom up to 1 inch); the interval start values follow the
// bench's interval boxes.
const std::array<SettingsField, SettingsRecord::FieldCount> Fields = {{
    {"MuteSounds", &R::MuteSounds, 0, 1},
    {"SoundTestStart", &R::SoundTestStart, 0, 1},
    {"SoundCorrectHit", &R::SoundCorrectHit, 0, 1},
    {"SoundIncorrectHit", &R::SoundIncorrectHit, 0, 1},
    {"SoundMiss", &R::SoundMiss, 0, 1},
    {"SoundTestComplete", &R::SoundTestComplete, 0, 1},
    {"Landscape32", &R::Landscape32, 0, 1},
    {"DefaultPanel32", &R::DefaultPanel32, 0, 1},
    {"Rotate180", &R::Rotate180, 0, 1},
    {"OptimiseColour", &R::OptimiseColour, 0, 1},
    {"PreambleWidth", &R::PreambleWidth, 1, 32},
    {"DataWidth", &R::DataWidth, 1, 32},
    {"ScanResolution", &R::ScanResolution, 1, 20},
    {"StartFixedInterval", &R::StartFixedInterval, 100, 9990},
    {"StartRandomMin", &R::StartRandomMin, 100, 9990},
    {"StartRandomMax", &R::StartRandomMax, 100, 9990},
    {"Reserved1", &R::Reserved1, std::numeric_limits<std::int32_t>::min(), MaxInt, false},
    {"Reserved2", &R::Reserved2, std::numeric_limits<std::int32_t>::min(), MaxInt, false},
    {"AdminClientId", &R::AdminClientId, 1, MaxInt, true, true},
    {"SoundSeparateChannels", &R::SoundSeparateChannels, 0, 1},
    {"SoundPitchPerClient", &R::SoundPitchPerClient, 0, 1},
    {"SoundSwapChannels", &R::SoundSwapChannels, 0, 1},
    {"CsvSemicolon", &R::CsvSemicolon, 0, 1},
    {"ExportFileNaming", &R::ExportFileNaming, 0, 1},
    {"PrintLandscape", &R::PrintLandscape, 0, 1},
    {"MarginTop", &R::MarginTop, 0, 999},
    {"MarginLeft", &R::MarginLeft, 0, 999},
    {"MarginRight", &R::MarginRight, 0, 100},
    {"MarginBottom", &R::MarginBottom, 0, 100},
}};

} // namespace

// Valid only for a row of the table itself, as returned by settingsFields, findSettingsField or
// settingsField. ScanResolution is row 12, so its offset is 48.
int SettingsField::offset() const {
    // The fields are stored in the order of the table.
    const auto index = this - Fields.data();
    return static_cast<int>(index) * 4;
}

// Every row has minimum at most maximum, as std::clamp needs. A ScanResolution of 0 becomes 1, and
// one of 50 becomes 20.
std::int32_t SettingsField::clamped(std::int32_t value) const {
    return std::clamp(value, minimum, maximum);
}

std::span<const SettingsField> settingsFields() {
    return Fields;
}

// Linear search that returns the first match; an empty name matches no row.
const SettingsField* findSettingsField(QStringView name) {
    for (const SettingsField& field : Fields)
        if (name.compare(QLatin1String(field.name), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

// Compares member pointers, and the table covers all 29 members, so the end of the loop is
// declared unreachable rather than reported.
const SettingsField& settingsField(std::int32_t SettingsRecord::*member) {
    for (const SettingsField& field : Fields)
        if (field.member == member)
            return field;
    Q_UNREACHABLE();
}

// The checks run in order: settable first, so a reserved field is refused whatever its text, then
// the number, then the range. Surrounding spaces are ignored, and empty text is NotAnInteger.
SettingsValueCheck checkSettingsValue(const SettingsField& field, const QString& text) {
    SettingsValueCheck check;
    check.field = &field;
    if (!field.settable) {
        check.problem = SettingsValueProblem::NotSettable;
        return check;
    }
    bool ok = false;
    // Wider than the field, so a number past the 32-bit range is "out of range", not garbage.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) {
        check.problem = SettingsValueProblem::NotAnInteger;
        return check;
    }
    if (!field.inRange(value)) {
        check.problem = SettingsValueProblem::OutOfRange;
        return check;
    }
    check.value = static_cast<std::int32_t>(value);
    return check;
}

// Splits at the first '=': "A=1=2" gives the value "1=2", which fails as NotAnInteger. No '='
// (index -1) or a leading '=' (index 0) is Malformed, and that check names no field.
SettingsValueCheck parseSettingsAssignment(const QString& text) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0) {
        SettingsValueCheck check;
        check.problem = SettingsValueProblem::Malformed;
        return check;
    }
    const SettingsField* field = findSettingsField(QStringView(text).left(equals).trimmed());
    if (!field) {
        SettingsValueCheck check;
        check.problem = SettingsValueProblem::UnknownField;
        return check;
    }
    return checkSettingsValue(*field, text.mid(equals + 1));
}

// For the number problems the value is cut out after the first '='. Without one, the whole text is
// used, so a bare value also works. "DataWidth=40" gives "DataWidth=40 is out of range: it takes 1
// to 32".
QString describeSettingsProblem(const SettingsValueCheck& check, const QString& given) {
    const QString name = check.field ? QString::fromLatin1(check.field->name) : QString();
    switch (check.problem) {
    case SettingsValueProblem::None:
        return {};
    case SettingsValueProblem::Malformed:
        return QStringLiteral("'%1' is not NAME=VALUE").arg(given);
    case SettingsValueProblem::UnknownField: {
        const QString typed = given.left(given.indexOf(QLatin1Char('='))).trimmed();
        return QStringLiteral("there is no setting named '%1' (kezctl settings lists them)").arg(typed);
    }
    case SettingsValueProblem::NotSettable:
        return QStringLiteral("%1 is reserved and cannot be set").arg(name);
    case SettingsValueProblem::NotAnInteger:
    case SettingsValueProblem::OutOfRange:
        break;
    }
    const QString value = given.mid(given.indexOf(QLatin1Char('=')) + 1).trimmed();
    const QString what = check.problem == SettingsValueProblem::NotAnInteger
                             ? QStringLiteral("is not a whole number")
                             : QStringLiteral("is out of range");
    if (check.field->namesClient)
        return QStringLiteral("%1=%2 %3: it takes the id of an existing client").arg(name, value, what);
    return QStringLiteral("%1=%2 %3: it takes %4 to %5")
        .arg(name, value, what)
        .arg(check.field->minimum)
        .arg(check.field->maximum);
}

// Equal bounds are accepted; only a minimum strictly above the maximum, such as 600 against 500,
// conflicts.
const SettingsField* conflictingSettingsField(const SettingsRecord& record) {
    if (record.StartRandomMin > record.StartRandomMax)
        return &settingsField(&SettingsRecord::StartRandomMin);
    return nullptr;
}

QString describeSettingsConflict(const SettingsRecord& record) {
    if (!conflictingSettingsField(record))
        return {};
    return QStringLiteral("StartRandomMin=%1 is above StartRandomMax=%2: the bench cannot run a random "
                          "range that runs downwards. Set both in one command, the minimum at most the "
                          "maximum")
        .arg(record.StartRandomMin)
        .arg(record.StartRandomMax);
}

} // namespace kez
