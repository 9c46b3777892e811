#pragma once
// One row of the clients table, in its storage order.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace kez {

struct ClientRecord {
    std::int64_t id = 0;       // client_UNID; 1 is the built-in Administrator
    std::int64_t creation = 0; // ToUnixSeconds of the insert time, never changed
    int gender = 1;            // 0 female, 1 male
    QString firstName;
    QString lastName;
    std::int64_t dateOfBirth = 0; // ToUnixSeconds, local wall clock
    int objectiveId = 0;          // objectives row; 1 = administrator
    int height = 0;               // tenths of a centimetre
    int mass = 0;                 // tenths of a kilogram
    int country = 0;              // 1-based position in countryNames(); 0 = none chosen
    QString occupation;
    QString group;
    QString position;
    QString phone1;
    QString phone2;
    QString email;

    bool operator==(const ClientRecord&) const = default;
};

// The Administrator's row can be viewed but never changed from the editor.
constexpr std::int64_t AdministratorClientId = 1;

// A new client's birth date until changed: 1 January 1980 with the date picker's time of
// day (day number 29221.0809786574), which stores as 315539797.
inline QDateTime newClientDefaultBirth() {
    return QDateTime(QDate(1980, 1, 1), QTime(1, 56, 36, 556));
}

} // namespace kez
