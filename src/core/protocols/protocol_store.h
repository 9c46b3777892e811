#pragma once
// Designed protocols in the database: checking one before it is stored, storing it with its
// lights as one transaction, reading it back, and listing the stored protocols.

#include "protocols/protocol_design.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kez {

// Why the protocol cannot be stored, in words for the operator; empty when it can. Checks what
// would make it unusable on the bench: a name, a name and description no longer than a
// protocol's may be, at least one step, every light on the panel,
// no-go steps only in a go/no-go mode, parameters the bench's controls can hold, and no
// setting the bench refuses to run (a reversed random range, a light paired with itself).
QString protocolStoreProblem(const DesignedProtocol& protocol);

struct StoreOutcome {
    std::optional<int> protocolId;
    QString error; // SQLite's text or the check's message when nothing was stored
};

// Stores the protocol (not a preset) and one light per step in one transaction, with every
// value bound. The new id comes from the insert itself. On any failure nothing is stored.
// `stepsStored`, when given, is told the steps written so far of the total after each one (a
// long protocol on a database server takes seconds).
StoreOutcome storeProtocol(QSqlDatabase db, const DesignedProtocol& protocol, qint64 creationSeconds,
                           const std::function<void(qint64 stored, qint64 total)>& stepsStored = {});

// Names of the user's protocols for a panel type, in name order.
QStringList storedProtocolNames(QSqlDatabase db, int panelType, QString* error);

// A stored protocol (preset or not) with its steps in stored order.
std::optional<DesignedProtocol> readStoredProtocol(QSqlDatabase db, int protocolId, QString* error);

struct StoredProtocolSummary {
    int id = 0;
    QString name;
    int mode = 0;
    int lightCount = 0;
    int panelType = 0;
    bool preset = false;
};

// Every stored protocol, optionally of one panel type only, in id order.
std::optional<QList<StoredProtocolSummary>> listStoredProtocols(QSqlDatabase db, std::optional<int> panelType,
                                                                QString* error);

} // namespace kez
