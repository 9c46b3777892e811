#pragma once
// The test bench's engine: the run cycle of the eight test modes, strike handling and scoring,
// the bench display, loading a protocol and the administrator, the colour, intensity and
// adjacency choices, and the hand-over of a finished test to the save.
//
// Threads. Operator commands come from the owner (user-interface) thread; the step timer, the
// strike poll and the count-in tick on their own threads. Every one of them runs as one turn
// under the engine lock, so ticks, strikes and commands are handled one at a time in arrival
// order. A turn changes the engine's own copy of the bench state; when the turn is over (lock
// released) the state goes to the BenchModel, messages and finished tests go out as signals,
// and the real timers are brought in line (see TimerSwitch). Nothing in a turn touches a
// widget, the database or a file; the count-in runs on a timer, never as a sleep.

#include "bench_data.h"
#include "bench_model.h"
#include "random_source.h"
#include "step_text.h"
#include "data/test_mode.h"
#include "timer_switch.h"
#include "timing/realtime_thread.h"
#include "touch/delay_correction.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace kez {

class Clock;
class CuePlayer;
class PanelLayout;
class PanelPort;
class TimerFactory;
class TouchBoardSession;
struct SettingsRecord;

// Run and the adjacency picker refuse an offset of (0, 0) in a two-light mode with this.
BenchMessage SelfPairedAdjacencyMessage();

// The bench's own words for its summary and grid, in the interface's language: the summary
// before any result, the mode value of a shuffled protocol, the grid's step-number heading.
QString NoResultCaption();
QString ShuffledCaption();
QString StepNumberHeader();

// The parts of the settings the engine uses.
struct EngineSettings {
    int scanResolutionMs = 10;
    bool optimiseColour = false;
    int startFixedInterval = 450;
    int startRandomMin = 400;
    int startRandomMax = 500;

    static EngineSettings from(const SettingsRecord& record);
};

struct EngineDependencies {
    PanelPort& panel;
    PanelLayout& layout; // channel and adjacency tables shared with the panel operations
    CuePlayer& cues;
    const Clock& clock;
    TimerFactory& timers;
    BenchData& data; // read on the owner thread only
    BenchModel& model;
};

class RunEngine : public QObject {
    Q_OBJECT
public:
    // benchNumber: 1 for the first bench (plays the count-in), 2 for a second bench.
    RunEngine(EngineDependencies deps, const EngineSettings& settings, int benchNumber = 1,
              QObject* parent = nullptr);
    ~RunEngine() override;

    // --- the Test menu ---
    // Run (F9): checks the preconditions; a failed check returns (and announces) its message.
    std::optional<BenchMessage> run();
    // Stop (F10): always available; stores nothing.
    void stop();
    // A testing program's run: starts the test on the bench directly (count-in included),
    // without Run's checks, the second bench or the colour recomputation. With an interval the
    // protocol on the bench must be fixed-interval: it runs at that interval and is stored as a
    // modified protocol; without one it must be self-paced. False (nothing started) when the
    // bench is busy, empty, or in another timing.
    bool startProgramRun(std::optional<int> fixedIntervalMs);

    // SetBenchEnabled: enables or disables the bench's panels and menus together (Shuffle only
    // when switching on with more than one step). Run and Stop stay enabled throughout.
    void setBenchEnabled(bool on);

    // --- the Test Bench menu ---
    void clearResults();
    void clearResultsAndProtocol();
    void shuffle();

    // --- identity ---
    // Loads a stored protocol by id (decimal text). A missing id leaves an empty bench.
    void loadProtocol(const QString& protocolId);
    // Loads the administrator by client id (at start-up from AdminClientId).
    void loadAdministrator(const QString& clientId);
    // The administrator chosen in the search window.
    void setAdministrator(const QString& clientId, const QString& name);
    // The client chosen in the search window (empty texts: Client Clear).
    void setClient(const QString& clientId, const QString& name);
    // Loads the client's name by id (command line, tests). False when the id has no row, or
    // when the database could not be read: then *error holds the database's text (empty for
    // an id without a row).
    bool loadClient(const QString& clientId, QString* error = nullptr);
    void clearClient();
    // The comment box: kept while the same client stays on the bench (or comes back after
    // Client Clear), cleared when another client is chosen.
    void setComment(const QString& text);
    // CheckBoxProtocolMod: unchecking reloads the protocol named in EditPID.
    void setProtocolModification(bool checked);

    // --- the modifier panel ---
    void selectMode(int modeIndex);
    void setFixedIntervalText(const QString& text);
    void setRandomMinText(const QString& text);
    void setRandomMaxText(const QString& text);
    // Go radio buttons and swatches (0 red, 1 green, 2 blue, 3/4 custom).
    void chooseGoColour(int choice);
    // No-go radio buttons (ignored when disabled).
    void chooseNoGoColour(int choice);
    // No-go swatches: choose their button only when it is enabled.
    void clickNoGoSwatch(int choice) { chooseNoGoColour(choice); }
    // A colour confirmed in the colour dialog for custom swatch 0 or 1.
    void setGoCustomColour(int index, ColourValue value);
    void setNoGoCustomColour(int index, ColourValue value);
    void setIntensity(int position);
    // A click on the adjacency picker circle with this hint (Shape10MouseDown).
    void pickAdjacency(const QString& hint);
    // Refused (announced, nothing changes) when it would pair a light with itself in a
    // two-light mode.
    void setAdjacency(int dx, int dy);

    // --- the rest of the bench ---
    // The layout changed (panel detection, settings): shapes shown, picker ring, adjacency.
    void layoutChanged();
    void applySettings(const EngineSettings& settings);
    void setBatchId(int batchId);
    // Second-bench pairing (the peer link itself comes later).
    void setPeerLinked(bool linked);
    void setSlaveClientId(int clientId);
    // First bench: the PanelTypeCode of the second bench's panel, -1 while unknown; Run refuses
    // a protocol with a light that panel does not have.
    void setSlavePanelType(int panelType);
    // The PanelTypeCode of the layout on this bench.
    int panelType() const;
    // The touch board standing in for the panel (null: none), from the next test's start on: a
    // strike is timed when its light went down by a touch, the board's display delay is taken
    // off each reaction time, and the test is stored with the board's record. The session must
    // outlive the engine or be set back to null first.
    void setTouchBoard(TouchBoardSession* session);

    BenchModel& model() { return m_model; }
    int benchNumber() const { return m_benchNumber; }

signals:
    // A test ran to its end; the save takes it from here (queued to the owner thread).
    void testCompleted(const kez::CompletedTest& test);
    // The administrator changed (the settings keep its id as AdminClientId).
    void administratorChanged(const QString& clientId);
    // SendToPeer (code, value) for a linked second bench.
    void peerCommand(int code, int value);
    // Testing-program hooks: the end of every self-paced / fixed-interval test.
    void proactionRunEnded(int wholeTestMs);
    void reactionRunEnded(float goHitPercent);
    // Stop ended any testing program.
    void programStopped();
    // The operator started a test with Run: a testing program in progress ends.
    void operatorRunStarted();

private:
    class Turn;
    friend class Turn;

    enum class Phase { Idle, CountingIn, Running };

    struct LightRecord {
        int occurrences = 0;
        int hitsSoFar = 0;
        bool hit = false;
        bool missed = false;
    };

    // Timer handlers (own threads).
    void onStepTick();
    void onPollTick();
    void onCountInTick();
    void applyTimers();

    // --- everything below runs inside a turn (engine lock held) ---
    void applyMode(int modeIndex, bool initial);
    void startTest(std::function<void()> afterCountIn);
    void finishStartTest();
    void continueRun();
    void startProactive();
    void lightUp(int q, int l, bool noGo);
    void intervalTick();
    // When the strike on the lit light (and its pair) landed: the touch's own time on a touch
    // board, else now, as the poll sees it.
    std::int64_t strikeTimeMs(bool pair) const;
    void registerStrike();
    void advanceProactive();
    void showHitPercentages();
    void endRunCommon();
    void requestSave();
    void stopLocked();
    void setBenchEnabledLocked(bool on);
    void clearResultsLocked();
    void clearResultsAndProtocolLocked();
    void applyProtocolLocked(const QString& protocolId, const std::optional<ProtocolRecord>& record);
    void applyColoursLocked();
    void applyAdjacencyLocked();
    void refreshColourControls();
    void showLightLook(int q, int l, bool noGo);
    void recolourInterval(int q, int l);
    void paintLight(int q, int l, LightFill fill);
    void setCell(int row, int column, const QString& text);
    void setProgress();
    void sendToPeer(int code, int value);
    void announce(const BenchMessage& message);
    void resetProgramFields();
    std::optional<BenchMessage> checkRunPreconditions() const;
    std::optional<BenchMessage> checkIntervalTexts() const;
    ParsedStep parseRow(int row) const;
    const TestMode& mode() const { return testMode(m_state.modeIndex); }
    bool validLight(int q, int l) const;
    void markChanged(BenchAspects aspects) { m_changed |= aspects; }

    // Dependencies.
    PanelPort& m_panel;
    PanelLayout& m_layout;
    CuePlayer& m_cues;
    const Clock& m_clock;
    BenchData& m_data;
    BenchModel& m_model;
    EngineSettings m_settings;
    const int m_benchNumber;

    PriorityInheritingMutex m_mutex; // the engine lock: everything below

    BenchState m_state;
    BenchAspects m_changed;
    std::uint64_t m_publishSequence = 0;
    std::vector<BenchMessage> m_outMessages;
    std::vector<CompletedTest> m_outTests;
    std::vector<std::pair<int, int>> m_outPeer;
    std::vector<std::function<void()>> m_outSignals;

    std::unique_ptr<TimerSwitch> m_stepTimer;
    std::unique_ptr<TimerSwitch> m_pollTimer;
    std::unique_ptr<TimerSwitch> m_countInTimer;

    Phase m_phase = Phase::Idle;
    int m_countInBeats = 0;
    std::function<void()> m_afterCountIn;

    // Run state.
    int m_lightCount = 0; // N, the steps on the bench
    int m_currentRow = 0;
    ParsedStep m_parsed;
    int m_litQ = 0;
    int m_litL = 0;
    bool m_currentNoGo = false;
    bool m_currentLightHit = false;
    bool m_firstTickPending = false;
    std::int64_t m_startTick = 0;
    int m_elapsedMs = 0;
    int m_prevElapsedMs = 0;
    int m_goHitCount = 0;
    int m_noGoHitCount = 0;
    int m_goLightCount = 0;
    int m_lastLitChannel = -2;
    int m_lastLitAdjacentChannel = -2;
    std::int64_t m_stepLitMs = 0;              // when the step being run was lit
    std::int64_t m_strikeMs = 0;               // when the strike being registered landed
    TouchBoardSession* m_touchBoard = nullptr; // set by the owner
    TouchBoardSession* m_runBoard = nullptr;   // the board of the test running
    DelayCorrection m_delay;
    std::array<std::array<LightRecord, BenchLightsPerSection>, BenchSections> m_lights{};

    int m_batchId = 0;
    // The client the comment was typed for (empty: typed while no client was on the bench).
    QString m_commentClientId;
    bool m_peerLinked = false;
    int m_slaveClientId = 0;
    int m_slavePanelType = -1;
    RandomSource m_random;
};

} // namespace kez

Q_DECLARE_METATYPE(kez::CompletedTest)
