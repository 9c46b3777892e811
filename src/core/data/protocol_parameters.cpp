/*
 * Converts protocol parameters between their struct form and database form. timingAndLookValues
 * flattens the timing and look settings into positional bind values, and protocolParametersFrom
 * reads every setting back, by column name, from a fetched `protocols` row.
 */
#include "protocol_parameters.h"

#include <QSqlRecord>
#include <QVariant>

namespace kez {

// The order here must match the table columns that follow the comment column, because the values
// are bound by position. Mode is not part of this list.
QVariantList timingAndLookValues(const ProtocolParameters& p) {
    return {p.interval,  p.randomMin,  p.randomMax,   p.intensity,   p.goColour,   p.goCustom1,
            p.goCustom2, p.noGoColour, p.noGoCustom1, p.noGoCustom2, p.adjacencyX, p.adjacencyY};
}

ProtocolParameters protocolParametersFrom(const QSqlRecord& row) {
    // A column that is absent from the row reads as 0, since an invalid QVariant converts to 0.
    auto integer = [&row](const char* name) { return row.value(QLatin1String(name)).toInt(); };
    auto wide = [&row](const char* name) { return row.value(QLatin1String(name)).toLongLong(); };
    ProtocolParameters p;
    p.mode = integer("protocol_TYPE");
    p.interval = integer("protocol_INTERVAL");
    p.randomMin = integer("protocol_RAND_MIN");
    p.randomMax = integer("protocol_RAND_MAX");
    p.intensity = integer("protocol_INTENSITY");
    p.goColour = integer("protocol_GO_COLOUR");
    p.goCustom1 = wide("protocol_GO_CUSTOM1");
    p.goCustom2 = wide("protocol_GO_CUSTOM2");
    p.noGoColour = integer("protocol_NOGO_COLOUR");
    p.noGoCustom1 = wide("protocol_NOGO_CUSTOM1");
    p.noGoCustom2 = wide("protocol_NOGO_CUSTOM2");
    p.adjacencyX = integer("protocol_ADJACENCY_X");
    p.adjacencyY = integer("protocol_ADJACENCY_Y");
    return p;
}

} // namespace kez
