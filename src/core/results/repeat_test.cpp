/*
 * Turns a row of the results grid back into bench settings, so the test can be run again.
 * repeatRequestFromRow reads the row's cells by heading into a RepeatRequest. readStoredColours
 * then fills in the four custom colours from the tests table, found by the test id. applyRepeat
 * puts the request on a RunEngine. readStoredColours must run before applyRepeat, because for a
 * modified protocol applyRepeat sets the custom swatches from those colour fields.
 */
#include "results/repeat_test.h"

#include "data/bound_statement.h"
#include "engine/bench_records.h"
#include "engine/run_engine.h"
#include "settings/constants.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace kez {

// An empty or unknown mode text falls back to index 0, the first entry of TestModeNames, rather
// than failing.
int modeIndexOfName(const QString& name) {
    const qsizetype index = TestModeNames.indexOf(name);
    return index < 0 ? 0 : int(index);
}

// "Red", "Green" and "Blue" give 0, 1 and 2 by their place in the list. The go texts G1/G2 and the
// no-go texts N1/N2 share ChoiceCustom1 and ChoiceCustom2, so one function serves both columns.
// The empty text that the grid's case expression gives for a colour code outside 0..4 ends at -1.
int colourChoiceOfName(const QString& name) {
    static const QStringList basic{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
    const qsizetype index = basic.indexOf(name);
    if (index >= 0)
        return int(index);
    if (name == QLatin1String("G1") || name == QLatin1String("N1"))
        return ChoiceCustom1;
    if (name == QLatin1String("G2") || name == QLatin1String("N2"))
        return ChoiceCustom2;
    return -1;
}

// Each heading read here must match a heading of the grid's standard columns, or the cell comes
// back empty.
RepeatRequest repeatRequestFromRow(const std::function<QString(const QString&)>& cell) {
    RepeatRequest request;
    request.testId = cell(QStringLiteral("TestID"));
    request.clientId = cell(QStringLiteral("ClientID"));
    request.clientName = cell(QStringLiteral("Client"));
    request.protocolId = cell(QStringLiteral("ProtoID"));
    // Only the exact text "Yes" counts as modified; "No" or an empty cell leaves the protocol
    // unmodified.
    request.modified = cell(QStringLiteral("Proto Mod")) == QLatin1String("Yes");
    request.modeIndex = modeIndexOfName(cell(QStringLiteral("Test Mode")));
    request.fixedInterval = cell(QStringLiteral("TI Fixed"));
    request.randomMin = cell(QStringLiteral("TI Rnd Min"));
    request.randomMax = cell(QStringLiteral("TI Rnd Max"));
    // toInt gives 0 for empty or non-numeric text, so a blank adjacency cell becomes 0.
    request.adjacencyX = cell(QStringLiteral("AdjX")).toInt();
    request.adjacencyY = cell(QStringLiteral("AdjY")).toInt();
    // The grid shows the stored intensity times ten, so dividing by 10 recovers the position: "70"
    // gives 7. The division is integer division, so "75" also gives 7.
    request.intensityPosition = cell(QStringLiteral("Intensity%")).toInt() / 10;
    request.goChoice = colourChoiceOfName(cell(QStringLiteral("Go Col")));
    request.noGoChoice = colourChoiceOfName(cell(QStringLiteral("NG Col")));
    return request;
}

QString readStoredColours(const QSqlDatabase& db, RepeatRequest& request) {
    QSqlQuery query(db);
    // The test id is bound as an integer. Text that is not a number converts to 0.
    const QString error = execBound(
        query,
        {QStringLiteral("select test_GO_CUSTOM1, test_GO_CUSTOM2, test_NOGO_CUSTOM1, test_NOGO_CUSTOM2 "
                        "from tests where test_UNID = ?"),
         {request.testId.toLongLong()}});
    if (!error.isEmpty())
        return error;
    // A test deleted after the grid was filled yields no row, and this message is returned as the
    // error.
    if (!query.next())
        return QCoreApplication::translate("kez::RepeatTest", "Test %1 is no longer stored.")
            .arg(request.testId);
    request.goCustom1 = query.value(0).toLongLong();
    request.goCustom2 = query.value(1).toLongLong();
    request.noGoCustom1 = query.value(2).toLongLong();
    request.noGoCustom2 = query.value(3).toLongLong();
    // An empty text tells the caller that the colours were read.
    return {};
}

BenchMessage applyRepeat(RunEngine& engine, const RepeatRequest& request) {
    const QString caption = QCoreApplication::translate("kez::RepeatTest", "Repeat Test!");
    engine.setClient(request.clientId, request.clientName);
    // Loading clears the modification switch and brings the protocol's own settings.
    engine.loadProtocol(request.protocolId);
    engine.setComment(QString());
    // For an unmodified test the loaded protocol's own settings stand, and the row's settings are
    // ignored.
    if (!request.modified)
        return {QCoreApplication::translate("kez::RepeatTest",
                                            "The client and the protocol are loaded on the test bench."),
                caption};

    // The switch is turned back on after loading has cleared it. The row's settings are then
    // applied over the protocol's.
    engine.setProtocolModification(true);
    engine.selectMode(request.modeIndex);
    engine.setFixedIntervalText(request.fixedInterval);
    engine.setRandomMinText(request.randomMin);
    engine.setRandomMaxText(request.randomMax);
    engine.setAdjacency(request.adjacencyX, request.adjacencyY);
    engine.setIntensity(request.intensityPosition);
    // The swatches first: the go and no-go choices are kept apart by colour, so the choices
    // must see the colours the test ran with.
    engine.setGoCustomColour(0, colourValueFromStored(request.goCustom1));
    engine.setGoCustomColour(1, colourValueFromStored(request.goCustom2));
    engine.setNoGoCustomColour(0, colourValueFromStored(request.noGoCustom1));
    engine.setNoGoCustomColour(1, colourValueFromStored(request.noGoCustom2));
    // A choice of -1 leaves whatever colour the loaded protocol selected.
    if (request.goChoice >= 0)
        engine.chooseGoColour(request.goChoice);
    if (request.noGoChoice >= 0)
        engine.chooseNoGoColour(request.noGoChoice);
    return {QCoreApplication::translate("kez::RepeatTest",
                                        "The client and the modified protocol are loaded on the test bench."),
            caption};
}

} // namespace kez
