#pragma once
// The settings record field by field: each field's name, the values it may take and whether
// anyone may set it from outside. The settings dialog and `kezctl settings` check values
// against this table, so both refuse the same things with the same field names.

#include "settings_record.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace kez {

struct SettingsField {
    const char* name;                     // as in the record, e.g. "ScanResolution"
    std::int32_t SettingsRecord::*member; // where the value lives
    std::int32_t minimum;
    std::int32_t maximum;
    // False for the reserved fields: the program keeps them as they are.
    bool settable = true;
    // AdminClientId: the value must also name an existing administrator (a client of the
    // administrators' objective), which only the database can tell; the range above is the
    // part that can be checked without it.
    bool namesClient = false;

    int offset() const; // byte offset in the file
    std::int32_t valueIn(const SettingsRecord& record) const { return record.*member; }
    void setIn(SettingsRecord& record, std::int32_t value) const { record.*member = value; }
    bool inRange(std::int64_t value) const { return value >= minimum && value <= maximum; }
    // The nearest value in range (a value loaded from a damaged file, shown in a control).
    std::int32_t clamped(std::int32_t value) const;
};

// All 29 fields in file order.
std::span<const SettingsField> settingsFields();
// The field of that name (letter case ignored), or null.
const SettingsField* findSettingsField(QStringView name);
// The field stored at `member`; never null for a member of the record.
const SettingsField& settingsField(std::int32_t SettingsRecord::*member);

// Why a value was refused, so each caller can word it for its own reader.
enum class SettingsValueProblem { None, UnknownField, NotSettable, NotAnInteger, OutOfRange, Malformed };

struct SettingsValueCheck {
    SettingsValueProblem problem = SettingsValueProblem::None;
    const SettingsField* field = nullptr; // known unless UnknownField or Malformed
    std::int32_t value = 0;               // the value, when problem is None

    bool ok() const { return problem == SettingsValueProblem::None; }
};

// A typed value for `field`: a whole decimal number within the field's range.
SettingsValueCheck checkSettingsValue(const SettingsField& field, const QString& text);
// "NAME=VALUE" as given on a command line.
SettingsValueCheck parseSettingsAssignment(const QString& text);

// An English sentence for the operator of a command line, naming the field and what it takes.
QString describeSettingsProblem(const SettingsValueCheck& check, const QString& given);

// Fields that are each in range but cannot stand together. The bench starts its random range
// from StartRandomMin to StartRandomMax and refuses to run a range whose minimum lies above its
// maximum, so such start values are refused where they are set. Returns the field that breaks
// the rule (StartRandomMin), or null when the record is consistent.
const SettingsField* conflictingSettingsField(const SettingsRecord& record);
// An English sentence naming the fields of the conflict and their values.
QString describeSettingsConflict(const SettingsRecord& record);

} // namespace kez
