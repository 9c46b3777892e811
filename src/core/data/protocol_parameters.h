#pragma once
// The settings a protocol carries besides its steps: mode, timing, look and adjacency. A stored
// protocol, a finished test, a built-in protocol and a designed protocol all hold the same set,
// and the `protocols` and `tests` tables store it in the same column order.

#include <QVariantList>
#include <QtGlobal>

class QSqlRecord;

namespace kez {

struct ProtocolParameters {
    int mode = 0;
    int interval = 0;
    int randomMin = 0;
    int randomMax = 0;
    int intensity = 10;
    int goColour = 0;
    qint64 goCustom1 = 0; // stored colour values, signed 32-bit
    qint64 goCustom2 = 0;
    int noGoColour = 0;
    qint64 noGoCustom1 = 0;
    qint64 noGoCustom2 = 0;
    int adjacencyX = 0;
    int adjacencyY = 0;

    bool operator==(const ProtocolParameters&) const = default;
};

// The values from the interval to the adjacency Y, in the column order both `protocols` and
// `tests` use after their comment column.
QVariantList timingAndLookValues(const ProtocolParameters& p);

// Reads the parameters from a row of `protocols` (protocol_TYPE ... protocol_ADJACENCY_Y).
ProtocolParameters protocolParametersFrom(const QSqlRecord& row);

} // namespace kez
