// The bench's commands outside a run: Run's preconditions, mode changes, loading a protocol,
// the clear commands, shuffling and bad input, checked on the bench model.

#include "engine_fixture.h"
#include "test_main.h"

#include "settings/constants.h"
#include "settings/settings_record.h"

#include <QtTest>

using namespace kez;
using namespace kez::testing;

// Each slot builds its own EngineFixture, so no engine, clock or recorded message carries over
// between tests or data rows. Each name_data slot adds the rows that QFETCH reads back in the slot
// of the same name.
class TestBenchCommands : public QObject {
    Q_OBJECT
private slots:
    void runPreconditions_data();
    void runPreconditions();
    void modeChangeAcrossGoNoGoClearsTheSequence_data();
    void modeChangeAcrossGoNoGoClearsTheSequence();
    void loadProtocolShowsLooksAndSettings();
    void clearCommands();
    void missingProtocolLeavesAnEmptyBench();
    void intervalThatIsNotANumberIsRefused();
    void emptyRandomRangeIsRefused();
    void shuffleKeepsTheSameSteps();
    void uncheckingProtocolModificationRestoresTheProtocol();
    void adjacencyPickerAndPairs();
    void administratorAtStartUp();
    void thirtyTwoLightLayout();
    void commentStaysWithItsClient_data();
    void commentStaysWithItsClient();
};

void TestBenchCommands::runPreconditions_data() {
    QTest::addColumn<bool>("client");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // The two rows with neither client nor protocol share this caption. In every pair of rows,
    // setting a comment changes only the refusal text, never the caption.
    const QString both = QStringLiteral("没有用户选择，没有选择协议！");
    QTest::newRow("neither, no comment")
        << false << false << QString()
        << QStringLiteral("由于没有选择用户也没有选择协议，因此无法运行测试。 您也可能希望为测试输入评论！")
        << both;
    QTest::newRow("neither, with comment")
        << false << false << QStringLiteral("warm-up")
        << QStringLiteral("由于没有选择用户也没有选择协议，因此无法运行测试。") << both;
    QTest::newRow("no client, no comment")
        << false << true << QString()
        << QStringLiteral("由于没有选择用户，因此无法运行测试。 您也可能希望为测试输入评论！")
        << QStringLiteral("没有用户选择！");
    QTest::newRow("no client, with comment")
        << false << true << QStringLiteral("x") << QStringLiteral("因为没有用户被选中，所以无法运行测试！")
        << QStringLiteral("没有用户选择！");
    QTest::newRow("no protocol, no comment")
        << true << false << QString()
        << QStringLiteral("由于没有选择协议，因此无法运行测试。 您也可能希望为测试输入评论！")
        << QStringLiteral("没有选择协议！");
    QTest::newRow("no protocol, with comment")
        << true << false << QStringLiteral("x") << QStringLiteral("由于没有选择协议，无法运行测试！")
        << QStringLiteral("没有选择协议！");
}

// run() returns an engaged optional only when it refuses. The test also checks that the refusal is
// announced exactly once as a message. It checks that the refusal comes before the count-in, since
// no CountIn cue is recorded.
void TestBenchCommands::runPreconditions() {
    QFETCH(bool, client);
    QFETCH(bool, protocol);
    QFETCH(QString, comment);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    EngineFixture f;
    // The protocol is stored and loaded by hand rather than through load(). load() would also
    // choose client 7 and spoil the rows without a client.
    if (protocol) {
        f.data.protocols[QStringLiteral("1")] = protocolOf(0, {"1,1"});
        f.engine().loadProtocol(QStringLiteral("1"));
    }
    if (client)
        f.engine().loadClient(QStringLiteral("7"));
    f.engine().setComment(comment);
    const auto refusal = f.engine().run();
    QVERIFY(refusal);
    QCOMPARE(refusal->text, text);
    QCOMPARE(refusal->caption, caption);
    QCOMPARE(f.messages.size(), std::size_t(1));
    QVERIFY(!f.state().running);
    QCOMPARE(f.cues.count(Cue::CountIn), 0);
}

// These are mode indices. A row is cleared only when the change moves into or out of the go/no-go
// modes (1 to 6, 7 to 0). Changes that stay on one side (1 to 3, 6 to 7) keep the sequence.
void TestBenchCommands::modeChangeAcrossGoNoGoClearsTheSequence_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("Reactive to Reactive Go No-Go") << 1 << 6 << true;
    QTest::newRow("Reactive Random Go No-Go to Proactive") << 7 << 0 << true;
    QTest::newRow("Reactive to Proactive Simultaneous Lights") << 1 << 3 << false;
    QTest::newRow("Go No-Go to Random Go No-Go") << 6 << 7 << false;
}

void TestBenchCommands::modeChangeAcrossGoNoGoClearsTheSequence() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, cleared);
    EngineFixture f;
    // The last step is in quadrant 2, so an uncleared grid can be checked by its third row still
    // reading "2,3".
    f.load(protocolOf(from, {"1,1", "1,2", "2,3"}));
    // Whatever loading announced is dropped, so the size checks below count only what selectMode
    // emits.
    f.messages.clear();
    f.engine().selectMode(to);
    const BenchState state = f.state();
    QCOMPARE(state.modeIndex, to);
    QCOMPARE(state.modeCaption, testMode(to).labelCaption);
    if (cleared) {
        QCOMPARE(f.messages.size(), std::size_t(1));
        QCOMPARE(f.messages.front().text,
                 QStringLiteral("协议指示灯序列与新测试模式不兼容，并已从测试台上清除！"));
        QCOMPARE(f.messages.front().caption, QStringLiteral("协议指示灯序列已清除！"));
        // A cleared grid keeps one empty row and zero lights and loses the protocol name, but the
        // protocol id field still holds "1". Light (1,1), which was a step before, is back to the
        // plain face fill.
        QCOMPARE(state.rows.size(), std::size_t(1));
        QCOMPARE(state.numLightsValue, ZeroText);
        QVERIFY(state.protocolName.isEmpty());
        QCOMPARE(state.protocolId, QStringLiteral("1"));
        QCOMPARE(state.light(1, 1).fill, LightFill::Face);
    } else {
        QVERIFY(f.messages.empty());
        QCOMPARE(state.rows.size(), std::size_t(3));
        QCOMPARE(state.rows[2][1], QStringLiteral("2,3"));
    }
    // The panels follow the light kind.
    QCOMPARE(state.controls.secondTargetVisible, testMode(to).lightKind == LightKind::Simultaneous);
    QCOMPARE(state.controls.noGoColourVisible, testMode(to).lightKind == LightKind::GoNoGo);
    QCOMPARE(state.controls.missRatioVisible, testMode(to).lightKind == LightKind::GoNoGo);
}

void TestBenchCommands::loadProtocolShowsLooksAndSettings() {
    EngineFixture f;
    f.engine().selectMode(1); // the bench in "Reactive"
    // Four steps in mode 6, with interval 620 and a random range of 300 to 700. Loading them moves
    // the bench from mode 1 across the go/no-go boundary, the change that clears the sequence with
    // a message in the previous test.
    ProtocolRecord protocol = protocolOf(6, {"2,5", "1,1", "2,5", "N2,5"}, 620, 300, 700);
    protocol.intensity = 7;
    protocol.goColour = ChoiceBlue;
    protocol.noGoCustom1 = 0x3264C8; // (200, 100, 50)
    protocol.adjacencyX = -1;
    protocol.adjacencyY = 2;
    f.load(protocol);

    const BenchState state = f.state();
    QVERIFY(f.messages.empty()); // the bench was cleared before the mode changed
    QCOMPARE(state.modeIndex, 6);
    QCOMPARE(state.protocolName, QStringLiteral("Test protocol"));
    QCOMPARE(state.numLightsValue, QStringLiteral("4"));
    // Row index 3 is the fourth step: column 0 holds its number and column 1 its light text with
    // the no-go prefix.
    QCOMPARE(state.rows[3][0], QStringLiteral("4"));
    QCOMPARE(state.rows[3][1], QStringLiteral("N2,5"));
    QCOMPARE(state.fixedIntervalText, QStringLiteral("620"));
    // Before any result, modeValue shows the fixed interval.
    QCOMPARE(state.modeValue, QStringLiteral("620"));
    QCOMPARE(state.randomMinText, QStringLiteral("300"));
    QCOMPARE(state.randomMaxText, QStringLiteral("700"));
    // (2,5) three times, the last a no-go step: grey, dotted, cross pattern.
    QCOMPARE(state.light(2, 5), (LightLook{LightFill::Grey, true, true, true}));
    // (1,1) is used once, as a go step, so it is grey without the two marks that (2,5) gets. (3,3)
    // is in no step and keeps the face fill.
    QCOMPARE(state.light(1, 1), (LightLook{LightFill::Grey, false, false, true}));
    QCOMPARE(state.light(3, 3), (LightLook{LightFill::Face, false, false, true}));
    // Go blue disables no-go blue; the protocol's no-go green stays chosen.
    QCOMPARE(state.colours.goChoice(), int(ChoiceBlue));
    QCOMPARE(state.colours.noGoChoice(), int(ChoiceGreen));
    QCOMPARE(state.colours.intensity(), 7);
    // The caption shows the intensity in tenths: 7 becomes 70%.
    QCOMPARE(state.colours.intensityCaption(), QStringLiteral("光点量度 70%"));
    QVERIFY(!state.colours.noGoChoiceEnabled(ChoiceBlue));
    QCOMPARE(state.adjacency, (AdjacencyOffset{-1, 2}));
    QCOMPARE(state.adjacencyText, QStringLiteral("X:-1, Y:2"));
    // A freshly loaded protocol can be shuffled, while its settings stay locked until protocol
    // modification is checked.
    QVERIFY(state.controls.shuffleEnabled);
    QVERIFY(!state.controls.protocolModChecked);
    QVERIFY(!state.controls.modifiersEnabled);
}

// First part: three self-paced steps, each struck 300 ms after lighting. 1500 ms past the count-in
// is enough for the third strike to show its time in column 3.
void TestBenchCommands::clearCommands() {
    EngineFixture f;
    f.load(protocolOf(0, {"2,5", "N1,1", "2,5"}));
    f.athlete("300,300,300");
    f.runAndCountIn();
    f.advance(1500);
    QCOMPARE(f.state().rows[2][3], QStringLiteral("300"));

    // clearResults empties both time columns, the mode value and the progress, but keeps every
    // step text and light look.
    f.engine().clearResults();
    BenchState state = f.state();
    QCOMPARE(state.rows[0][2], QString());
    QCOMPARE(state.rows[2][3], QString());
    QCOMPARE(state.rows[1][1], QStringLiteral("N1,1"));
    QCOMPARE(state.modeValue, NoResultText);
    QCOMPARE(state.progress, 0);
    QCOMPARE(state.light(2, 5), (LightLook{LightFill::Grey, true, false, true}));
    QCOMPARE(state.light(1, 1), (LightLook{LightFill::Grey, false, true, true})); // pattern stays

    // Clearing the protocol too leaves the grid as one empty row with blank looks and disables
    // shuffling. It keeps the protocol id, which the toggle below relies on.
    f.engine().clearResultsAndProtocol();
    state = f.state();
    QCOMPARE(state.rows.size(), std::size_t(1));
    QCOMPARE(state.rows[0], GridRow{});
    QCOMPARE(state.numLightsValue, ZeroText);
    QCOMPARE(state.light(2, 5), LightLook{});
    QCOMPARE(state.light(1, 1), LightLook{});
    QCOMPARE(state.protocolId, QStringLiteral("1")); // EditPID stays
    QVERIFY(!state.controls.shuffleEnabled);
    // Unchecking protocol modification reloads the protocol still named in EditPID.
    f.engine().setProtocolModification(true);
    f.engine().setProtocolModification(false);
    QCOMPARE(f.state().numLightsValue, QStringLiteral("3"));

    // A step the present layout does not have (the 32-light panel plugged in after the run)
    // loses its times too.
    f.load(protocolOf(1, {"1,1", "4,20"}, 500));
    f.athlete("200,200");
    f.runAndCountIn();
    f.advance(1500);
    QCOMPARE(f.state().rows[1][2], QStringLiteral("200"));
    SettingsRecord settings;
    f.bench.layout().selectBenchLayout(true, true, settings);
    // The engine is told of the new layout before clearing, so clearResults runs against a layout
    // that has no (4,20). Its times must still go, while its step text stays.
    f.engine().layoutChanged();
    f.engine().clearResults();
    QCOMPARE(f.state().rows[0][2], QString());
    QCOMPARE(f.state().rows[1][2], QString());
    QCOMPARE(f.state().rows[1][1], QStringLiteral("4,20"));
}

// Loading an id the in-memory data lacks leaves the bench empty yet keeps the typed id. With
// client 7 chosen, run then refuses for the missing protocol alone.
void TestBenchCommands::missingProtocolLeavesAnEmptyBench() {
    EngineFixture f;
    f.engine().loadClient(QStringLiteral("7"));
    f.engine().loadProtocol(QStringLiteral("999"));
    const BenchState state = f.state();
    QCOMPARE(state.rows.size(), std::size_t(1));
    QCOMPARE(state.numLightsValue, ZeroText);
    QVERIFY(state.protocolName.isEmpty());
    QCOMPARE(state.protocolId, QStringLiteral("999"));
    const auto refusal = f.engine().run();
    QVERIFY(refusal);
    QCOMPARE(refusal->caption, QStringLiteral("没有选择协议！"));
}

// Protocol modification makes the interval editable. The three bad texts are a number with a
// letter, an empty text and zero. Each refusal quotes the text between curly quotes and leaves the
// bench enabled and idle.
void TestBenchCommands::intervalThatIsNotANumberIsRefused() {
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2"}));
    f.engine().setProtocolModification(true);
    for (const QString& bad : {QStringLiteral("45x"), QStringLiteral(""), QStringLiteral("0")}) {
        f.engine().setFixedIntervalText(bad);
        const auto refusal = f.engine().run();
        QVERIFY(refusal);
        QCOMPARE(refusal->caption, QStringLiteral("时间间隔!"));
        QVERIFY(refusal->text.contains(QStringLiteral("“") + bad + QStringLiteral("”")));
        QVERIFY(f.state().controls.benchEnabled);
        QVERIFY(!f.state().running);
    }
    // The random range is checked too: it is stored with every test.
    f.engine().setFixedIntervalText(QStringLiteral("450"));
    // Mode 1 uses a fixed interval, yet the bad random maximum still refuses the run.
    f.engine().setRandomMaxText(QStringLiteral("5oo"));
    QVERIFY(f.engine().run());
    f.engine().stop(); // always available
    QVERIFY(f.state().controls.benchEnabled);
    f.engine().setRandomMaxText(QStringLiteral("500"));
    QVERIFY(!f.engine().run());
    // No athlete is attached, so nothing is struck. The count-in plus three 450 ms intervals lets
    // both fixed-interval steps run out and the test complete.
    f.advance(CountInMs + 450 * 3);
    QCOMPARE(f.completed.size(), std::size_t(1));
}

// Mode 2 with a random minimum of 500 above its maximum of 400 is refused before anything starts:
// 10 s later not one real light has been lit.
void TestBenchCommands::emptyRandomRangeIsRefused() {
    EngineFixture f;
    f.load(protocolOf(2, {"1,1", "1,2"}, 450, 500, 400));
    const auto refusal = f.engine().run();
    QVERIFY(refusal);
    QCOMPARE(refusal->text, QStringLiteral("请输入不同的范围"));
    QCOMPARE(refusal->caption, QStringLiteral("随机范围!"));
    QVERIFY(f.state().controls.benchEnabled);
    f.advance(10000);
    QVERIFY(f.lightsLit().empty());
}

// Twenty steps, lights 1 to 20 of quadrant 1. A shuffle may leave the order as it was, so up to
// five are tried. Every attempt checks that the step numbers stay 1 to 20 in order and that the
// sorted light texts match the sorted originals, so no step is lost or duplicated.
void TestBenchCommands::shuffleKeepsTheSameSteps() {
    EngineFixture f;
    QStringList cells;
    for (int l = 1; l <= 20; ++l)
        cells << QStringLiteral("1,%1").arg(l);
    f.load(protocolOf(0, cells));
    bool moved = false;
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        f.engine().shuffle();
        const BenchState state = f.state();
        QStringList shuffled;
        for (int row = 0; row < 20; ++row) {
            QCOMPARE(state.rows[row][0], QString::number(row + 1));
            shuffled << state.rows[row][1];
        }
        moved = shuffled != cells;
        std::sort(shuffled.begin(), shuffled.end());
        QStringList sorted = cells;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(shuffled, sorted);
    }
    QVERIFY(moved);
}

// Unchecking protocol modification reloads the stored record. The edited interval, go colour and
// intensity fall back to 450, red and 10, as protocolOf set them.
void TestBenchCommands::uncheckingProtocolModificationRestoresTheProtocol() {
    EngineFixture f;
    f.load(protocolOf(1, {"1,1", "1,2"}, 450));
    f.engine().setProtocolModification(true);
    QVERIFY(f.state().controls.modifiersEnabled);
    f.engine().setFixedIntervalText(QStringLiteral("800"));
    f.engine().chooseGoColour(ChoiceGreen);
    f.engine().setIntensity(3);
    QCOMPARE(f.state().fixedIntervalText, QStringLiteral("800"));
    f.engine().setProtocolModification(false);
    const BenchState state = f.state();
    QCOMPARE(state.fixedIntervalText, QStringLiteral("450"));
    QCOMPARE(state.colours.goChoice(), int(ChoiceRed));
    QCOMPARE(state.colours.intensity(), 10);
    QVERIFY(!state.controls.modifiersEnabled);
}

void TestBenchCommands::adjacencyPickerAndPairs() {
    EngineFixture f;
    // The picker passes its hint text, "X, Y" with a space after the comma. The chosen offset also
    // drives the layout's pairing checked next.
    f.engine().pickAdjacency(QStringLiteral("-1, -1"));
    QCOMPARE(f.state().adjacency, (AdjacencyOffset{-1, -1}));
    QCOMPARE(f.state().adjacencyText, QStringLiteral("X:-1, Y:-1"));
    // The top-left light has no room up and left: its pair is one right and one down.
    QCOMPARE(f.bench.layout().adjacentQ(1, 1), 1);
    QCOMPARE(f.bench.layout().adjacentL(1, 1), 7);
    f.engine().pickAdjacency(QStringLiteral("Origin")); // the centre is not selectable
    QCOMPARE(f.state().adjacency, (AdjacencyOffset{-1, -1}));
}

// Client 1 is added only to this fixture's data. The unknown id 55 keeps the id but blanks the
// name to a single space, without any message.
void TestBenchCommands::administratorAtStartUp() {
    EngineFixture f;
    f.data.clientNames[QStringLiteral("1")] = QStringLiteral("KEZ Administrator");
    f.engine().loadAdministrator(QStringLiteral("1"));
    QCOMPARE(f.state().adminName, QStringLiteral("KEZ Administrator"));
    f.engine().loadAdministrator(QStringLiteral("55"));
    QCOMPARE(f.state().adminId, QStringLiteral("55"));
    QCOMPARE(f.state().adminName, QStringLiteral(" "));
    QVERIFY(f.messages.empty()); // a missing row is not an error

    // A database that cannot be read is: the operator sees SQLite's text.
    f.data.clientReadError = QStringLiteral("database disk image is malformed");
    f.engine().loadAdministrator(QStringLiteral("1"));
    QCOMPARE(f.messages.size(), std::size_t(1));
    QVERIFY(f.messages.front().text.contains(QStringLiteral("database disk image is malformed")));
    // Even when the read fails, the administrator id is taken.
    QCOMPARE(f.state().adminId, QStringLiteral("1"));
}

// With 32 lights in landscape, (2,16) is inside the grid, while (3,1) and (1,17) are outside and
// hidden. The adjacency picker's outer ring is hidden too.
void TestBenchCommands::thirtyTwoLightLayout() {
    HeadlessBenchOptions options;
    options.panelLights = 32;
    options.landscape32 = true;
    EngineFixture f(options);
    BenchState state = f.state();
    QVERIFY(state.light(2, 16).visible);
    QVERIFY(!state.light(3, 1).visible);
    QVERIFY(!state.light(1, 17).visible);
    QVERIFY(!state.controls.adjacencyOuterRingVisible);
    // A run on it stores the landscape panel type, and its steps reach the 32-light channels.
    f.load(protocolOf(1, {"1,1", "2,16"}, 300));
    f.athlete("150,150");
    f.runAndCountIn();
    f.advance(1000);
    // Two 300 ms steps struck at 150 ms finish well within 1000 ms. results[1] is the step on
    // (2,16), and the last real light lit is the layout's channel for it.
    QCOMPARE(f.completed.size(), std::size_t(1));
    QCOMPARE(f.completed.front().panelType, 2);
    QCOMPARE(f.completed.front().results[1].time1, 150);
    QCOMPARE(f.lightsLit().back().channel, f.bench.layout().channel(2, 16));
}

// The comment box is a note for the client's visit: it goes with each of their tests but never
// with another client's. Steps: "client N" chooses client N, "clear" is Client Clear, "note"
// types a comment.
void TestBenchCommands::commentStaysWithItsClient_data() {
    // A note belongs to the client on the bench when it is typed, or to the next client chosen if
    // the bench had none. Choosing a different client drops it, whether or not Clear came between.
    // Every row ends by choosing a client.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("kept");
    QTest::newRow("typed before the first client") << QStringList{"note", "client 7"} << true;
    QTest::newRow("the same client chosen again") << QStringList{"client 7", "note", "client 7"} << true;
    QTest::newRow("the same client back after Clear")
        << QStringList{"client 7", "note", "clear", "client 7"} << true;
    QTest::newRow("typed after Clear, for the next client")
        << QStringList{"client 7", "clear", "note", "client 8"} << true;
    QTest::newRow("another client replaces the one on the bench")
        << QStringList{"client 7", "note", "client 8"} << false;
    QTest::newRow("another client after Clear")
        << QStringList{"client 7", "note", "clear", "client 8"} << false;
    QTest::newRow("a first client's note, typed before, then another client")
        << QStringList{"note", "client 7", "client 8"} << false;
}

// setClient takes the id and name directly, so client 8 needs no entry in the data. The protocol
// is loaded without load() so that no client is chosen before the steps run.
void TestBenchCommands::commentStaysWithItsClient() {
    QFETCH(QStringList, steps);
    QFETCH(bool, kept);
    const QString note = QStringLiteral("left knee taped");
    EngineFixture f;
    f.data.protocols[QStringLiteral("1")] = protocolOf(0, {"1,1"});
    f.engine().loadProtocol(QStringLiteral("1"));
    for (const QString& step : steps) {
        if (step == "note")
            f.engine().setComment(note);
        else if (step == "clear")
            f.engine().clearClient();
        else
            f.engine().setClient(step.section(' ', 1), QStringLiteral("Client ") + step.section(' ', 1));
    }
    QCOMPARE(f.state().comment, kept ? note : QString());
    // What the box shows is what the next test stores.
    f.athlete("300");
    f.runAndCountIn();
    // Virtual time runs until a test completes, and the check fails if none does within 10 000 ms.
    // The stored client is the last one chosen.
    QVERIFY(f.clock().advanceUntil([&] { return !f.completed.empty(); }, 10'000));
    QCOMPARE(f.completed.back().clientId, steps.last().section(' ', 1));
    QCOMPARE(f.completed.back().comment, kept ? note : QString());
}

KEZ_TEST_GUILESS_MAIN(TestBenchCommands)
#include "test_bench_commands.moc"
