/*
 * Checks a designed protocol, stores it as one protocols row plus one lights row per step, and
 * reads protocols back. storeProtocol always runs protocolStoreProblem first, so nothing the
 * checks refuse reaches the database. The protocols insert must come before the lights inserts,
 * because every light row carries the new protocol id. The readers use the same columns the store
 * writes: protocol_COMMENT holds the description and light_AUX holds the no-go flag. Failures come
 * back as text, either in the outcome or through an optional error pointer.
 */
#include "protocol_store.h"

#include "data/database.h"
#include "data/sql_dialect.h"
#include "engine/unrunnable_settings.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace kez {

namespace {

// Both ends are inclusive, so 100 and 9990 pass while 99 and 9991 fail.
bool isSpinInterval(int ms) {
    return ms >= 100 && ms <= 9990;
}

QString sqliteText(const QSqlQuery& query) {
    return databaseErrorText(query.lastError());
}

} // namespace

// The checks run in a fixed order and the first one that fails supplies the message, so an empty
// name hides every later problem.
QString protocolStoreProblem(const DesignedProtocol& p) {
    if (p.name.trimmed().isEmpty())
        return QCoreApplication::translate("kez::ProtocolStore",
                                           "The protocol has no name. Give it a name and save again.");
    if (const qsizetype characters = protocolNameCharacters(p.name); characters > MaxProtocolNameCharacters)
        return QCoreApplication::translate("kez::ProtocolStore",
                                           "The name is %1 characters long; a protocol's name is at most %2 "
                                           "characters. Shorten it and save again.")
            .arg(characters)
            .arg(MaxProtocolNameCharacters);
    // The description limit counts bytes, not characters.
    if (const qsizetype bytes = protocolDescriptionBytes(p.description); bytes > MaxProtocolDescriptionBytes)
        return QCoreApplication::translate("kez::ProtocolStore",
                                           "The description takes %1 bytes; a protocol's description is at "
                                           "most %2 bytes (64 KB). Shorten it and save again.")
            .arg(bytes)
            .arg(MaxProtocolDescriptionBytes);
    if (p.panelType < PanelType80 || p.panelType > PanelType32Landscape)
        return QCoreApplication::translate(
                   "kez::ProtocolStore",
                   "Panel type %1 is not 0 (80 lights), 1 (32 upright) or 2 (32 on its side).")
            .arg(p.panelType);
    if (p.steps.isEmpty())
        return QCoreApplication::translate(
            "kez::ProtocolStore", "The protocol has no steps. Add lights to the sequence and save again.");
    if (p.mode < 0 || p.mode > 7)
        return QCoreApplication::translate("kez::ProtocolStore", "Mode %1 is not a test mode (0..7).")
            .arg(p.mode);
    const bool goNoGo = p.mode == 6 || p.mode == 7;
    // Only the first bad step is reported.
    for (const ProtocolStep& step : p.steps) {
        if (!isLightOnPanel(p.panelType, step.q, step.l))
            return QCoreApplication::translate("kez::ProtocolStore", "Light %1,%2 is not on this panel type.")
                .arg(step.q)
                .arg(step.l);
        if (step.noGo && !goNoGo)
            return QCoreApplication::translate(
                       "kez::ProtocolStore",
                       "The protocol has no-go steps (N%1,%2) but its mode is not a Go/No-Go mode. "
                       "Choose Reactive Go No-Go (6) or Reactive Random Go No-Go (7).")
                .arg(step.q)
                .arg(step.l);
    }
    // All three intervals are checked, even though a mode may use only the fixed interval or only
    // the random range.
    if (!isSpinInterval(p.interval) || !isSpinInterval(p.randomMin) || !isSpinInterval(p.randomMax))
        return QCoreApplication::translate("kez::ProtocolStore", "Intervals must be 100..9990 ms.");
    if (p.intensity < 1 || p.intensity > 10)
        return QCoreApplication::translate("kez::ProtocolStore", "The intensity must be 1..10.");
    if (p.goColour < 0 || p.goColour > 4 || p.noGoColour < 0 || p.noGoColour > 4)
        return QCoreApplication::translate("kez::ProtocolStore", "Colour codes must be 0..4.");
    // Only codes 0..2 are compared here, so go and no-go may share code 3 or code 4.
    if (p.goColour <= 2 && p.goColour == p.noGoColour)
        return QCoreApplication::translate("kez::ProtocolStore",
                                           "The go and no-go colours may not be the same basic colour.");
    if (p.adjacencyX < -2 || p.adjacencyX > 2 || p.adjacencyY < -2 || p.adjacencyY > 2)
        return QCoreApplication::translate("kez::ProtocolStore", "The adjacent-light offset must be -2..2.");
    // What the bench would refuse at Run is refused here, so a stored protocol always runs.
    switch (
        unrunnableSetting(p.mode, p.randomMin, p.randomMax, AdjacencyOffset{p.adjacencyX, p.adjacencyY})) {
    // unrunnableSetting judges the mode, the random range and the offset together. None falls
    // through to the empty result, which means the protocol can be stored.
    case UnrunnableSetting::None:
        break;
    case UnrunnableSetting::SelfPairedLights:
        return QCoreApplication::translate(
                   "kez::ProtocolStore",
                   "Adjacent-light offset X:0, Y:0 pairs every light with itself, and mode %1 "
                   "lights two lights at a time. Choose another offset.")
            .arg(p.mode);
    case UnrunnableSetting::ReversedRandomRange:
        return QCoreApplication::translate(
                   "kez::ProtocolStore",
                   "Random interval: the minimum %1 ms is above the maximum %2 ms, and mode %3 "
                   "draws its intervals from that range. Make the minimum at most the maximum.")
            .arg(p.randomMin)
            .arg(p.randomMax)
            .arg(p.mode);
    }
    return {};
}

StoreOutcome storeProtocol(QSqlDatabase db, const DesignedProtocol& p, qint64 creationSeconds,
                           const std::function<void(qint64 stored, qint64 total)>& stepsStored) {
    StoreOutcome outcome;
    outcome.error = protocolStoreProblem(p);
    if (!outcome.error.isEmpty())
        return outcome;
    // Every early return below happens before commit(), so the transaction is never committed on a
    // failure path.
    Transaction transaction(db);
    if (!transaction.started()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    // The order of these values must match the 20-column insert: 5 here and 3 below leave 12 for
    // timingAndLookValues.
    QVariantList values = {p.panelType, creationSeconds, p.name, p.mode, p.description};
    values += timingAndLookValues(p);
    // These are the light count, 0 for "not a preset", and 0 for the spare column.
    values += QVariantList{int(p.steps.size()), 0, 0}; // not a preset; the spare column
    const SqlDialect dialect = SqlDialect::of(db);
    QSqlQuery insert(db);
    if (!insert.prepare(
            dialect.insertWithNewId(QStringLiteral("protocols"), QStringLiteral("protocol_UNID"), 20))) {
        outcome.error = sqliteText(insert);
        return outcome;
    }
    for (const QVariant& value : values)
        insert.addBindValue(value);
    if (!insert.exec()) {
        outcome.error = sqliteText(insert);
        return outcome;
    }
    // The dialect reads the new id from the insert that has just run; it is narrowed to int.
    const int id = int(dialect.insertedId(insert));
    QSqlQuery light(db);
    // The statement is prepared once and executed once per step, each time with four values: the
    // protocol id, the no-go flag as 1 or 0, Q and L.
    if (!light.prepare(dialect.insertWithNewId(QStringLiteral("lights"), QStringLiteral("light_UNID"), 4))) {
        outcome.error = sqliteText(light);
        return outcome;
    }
    qint64 stored = 0;
    for (const ProtocolStep& step : p.steps) {
        light.addBindValue(id);
        light.addBindValue(step.noGo ? 1 : 0);
        light.addBindValue(step.q);
        light.addBindValue(step.l);
        if (!light.exec()) {
            outcome.error = sqliteText(light);
            return outcome;
        }
        // The callback runs after each row is written; three steps give (1,3), (2,3), (3,3).
        if (stepsStored)
            stepsStored(++stored, p.steps.size());
    }
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome.error.clear();
    outcome.protocolId = id;
    return outcome;
}

// On failure this returns an empty list, and the error text is set only when a pointer is given.
// Only non-preset rows of the panel type are listed.
QStringList storedProtocolNames(QSqlDatabase db, int panelType, QString* error) {
    QStringList names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from protocols where protocol_PRESET = 0 and protocol_PANEL_TYPE "
                                 "= ? order by protocol_NAME;"));
    query.addBindValue(panelType);
    if (!query.exec()) {
        if (error)
            *error = sqliteText(query);
        return names;
    }
    while (query.next())
        names.append(query.value(QStringLiteral("protocol_NAME")).toString());
    return names;
}

// This reads presets as well, since no condition on protocol_PRESET is applied.
std::optional<DesignedProtocol> readStoredProtocol(QSqlDatabase db, int protocolId, QString* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from protocols where protocol_UNID = ?;"));
    query.addBindValue(protocolId);
    if (!query.exec()) {
        if (error)
            *error = sqliteText(query);
        return std::nullopt;
    }
    if (!query.next()) {
        if (error)
            *error =
                QCoreApplication::translate("kez::ProtocolStore", "There is no protocol %1.").arg(protocolId);
        return std::nullopt;
    }
    DesignedProtocol protocol;
    // The parameter part is filled from the whole record, then panel type, name and description
    // are set from their own columns.
    static_cast<ProtocolParameters&>(protocol) = protocolParametersFrom(query.record());
    protocol.panelType = query.value(QStringLiteral("protocol_PANEL_TYPE")).toInt();
    protocol.name = query.value(QStringLiteral("protocol_NAME")).toString();
    protocol.description = query.value(QStringLiteral("protocol_COMMENT")).toString();
    // finish() releases the protocol query before the lights query runs on the same database.
    query.finish();

    QSqlQuery lights(db);
    lights.prepare(QStringLiteral("select * from lights where protocol_UNID = ? order by light_UNID;"));
    lights.addBindValue(protocolId);
    if (!lights.exec()) {
        if (error)
            *error = sqliteText(lights);
        return std::nullopt;
    }
    // A nonzero light_AUX becomes a no-go step; the steps come back in light id order.
    while (lights.next())
        protocol.steps.append(ProtocolStep{lights.value(QStringLiteral("light_AUX")).toInt() != 0,
                                           lights.value(QStringLiteral("light_Q")).toInt(),
                                           lights.value(QStringLiteral("light_L")).toInt()});
    return protocol;
}

// Columns are read by position 0..5, so the select list must keep the order of the summary's
// fields.
std::optional<QList<StoredProtocolSummary>> listStoredProtocols(QSqlDatabase db, std::optional<int> panelType,
                                                                QString* error) {
    QSqlQuery query(db);
    QString sql = QStringLiteral("select protocol_UNID, protocol_NAME, protocol_TYPE, protocol_LIGHT_COUNT, "
                                 "protocol_PANEL_TYPE, protocol_PRESET from protocols");
    // The panel type is bound only when the filter is given; without it, every row of every panel,
    // presets included, is listed.
    if (panelType)
        sql += QStringLiteral(" where protocol_PANEL_TYPE = ?");
    query.prepare(sql + QStringLiteral(" order by protocol_UNID;"));
    if (panelType)
        query.addBindValue(*panelType);
    if (!query.exec()) {
        if (error)
            *error = sqliteText(query);
        return std::nullopt;
    }
    QList<StoredProtocolSummary> list;
    while (query.next())
        list.append(StoredProtocolSummary{query.value(0).toInt(), query.value(1).toString(),
                                          query.value(2).toInt(), query.value(3).toInt(),
                                          query.value(4).toInt(), query.value(5).toInt() != 0});
    return list;
}

} // namespace kez
