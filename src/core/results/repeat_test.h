#pragma once
// Repeat Test: the stored test's client and protocol back on the bench, with the test's own
// settings when the protocol had been modified for it, so the same test can be run again.

#include "engine/bench_model.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace kez {

class RunEngine;

struct RepeatRequest {
    QString testId;
    QString clientId;
    QString clientName;
    QString protocolId;
    bool modified = false; // "Proto Mod" Yes: the settings below are restored
    int modeIndex = 0;
    QString fixedInterval;
    QString randomMin;
    QString randomMax;
    int adjacencyX = 0;
    int adjacencyY = 0;
    int intensityPosition = 10;
    int goChoice = -1; // -1: a stored colour code outside 0..4 selects nothing
    int noGoChoice = -1;
    qint64 goCustom1 = 0;
    qint64 goCustom2 = 0;
    qint64 noGoCustom1 = 0;
    qint64 noGoCustom2 = 0;
};

// The request from the selected row's cells, read by heading. The custom colours are not
// in the row (it shows them as r:g:b); readStoredColours fills them.
RepeatRequest repeatRequestFromRow(const std::function<QString(const QString& heading)>& cell);

// Reads the test's four stored custom colours. Returns SQLite's text on failure.
QString readStoredColours(const QSqlDatabase& db, RepeatRequest& request);

// Mode index of a "Test Mode" text (0 for any other text); colour choice of a "Go Col" or
// "NG Col" text (-1 for an empty or unknown text).
int modeIndexOfName(const QString& name);
int colourChoiceOfName(const QString& name);

// Puts the request on the bench and returns the message the operator is shown.
BenchMessage applyRepeat(RunEngine& engine, const RepeatRequest& request);

} // namespace kez
