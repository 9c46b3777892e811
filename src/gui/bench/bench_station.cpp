/*
 * Builds and tears down one bench's parts in dependency order. Timers, clock, sound player and the
 * panel back end (hidapi or a virtual rig) live in Parts. create() layers the USB link, layout,
 * panel operations, detector, cues, database access, model and engine on top, then the saving
 * chain (engine to coordinator to keeper to database) and the client and protocol windows. start()
 * and startSounds() follow once settings and database are ready. The destructor undoes it in a
 * fixed order so nothing outlives what it uses.
 */
#include "bench/bench_station.h"

#include "audio/audio_output.h"
#include "audio/bench_cue_player.h"
#include "audio/cue.h"
#include "audio/cue_sounds.h"
#include "audio/sound_player.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "data/unix_time.h"
#include "engine/bench_data.h"
#include "engine/bench_model.h"
#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "keeping/kept_test_check.h"
#include "keeping/unsaved_test_keeper.h"
#include "keeping/unsaved_tests.h"
#include "panel/cusb.h"
#include "panel/hid_backend.h"
#include "panel/panel_detector.h"
#include "panel/panel_layout.h"
#include "panel/panel_ops.h"
#include "protocols/design_dialogs.h"
#include "protocols/form_protocol_design.h"
#include "protocols/form_select_preset.h"
#include "protocols/form_select_protocol.h"
#include "settings/settings_record.h"
#include "sim/virtual_rig.h"
#include "timing/clock.h"
#include "timing/mm_timer.h"
#include "timing/realtime_kit.h"
#include "timing/realtime_priority.h"
#include "touch/touch_board_session.h"

#include <QDateTime>
#include <QTextStream>
#include <atomic>
#include <random>

namespace kez {

// Fields are declared in the order they build from one another (scheduling and realtimeKit before
// the chains, a chain before its timers), since initialisation follows that order.
struct BenchStation::Parts {
    // With a given chain neither RealtimeKit nor own chains are made and both timer factories
    // share it; without one, two separate chains share one scheduling and one RealtimeKit
    // connection.
    explicit Parts(RealtimePriorityChain* givenChain)
        : realtimeKit(givenChain ? nullptr : std::make_unique<DBusRealtimeKit>(QDBusConnection::systemBus())),
          ownChain(givenChain ? nullptr
                              : std::make_unique<RealtimePriorityChain>(scheduling, realtimeKit.get())),
          chain(givenChain ? *givenChain : *ownChain), timers(&chain),
          checkChain(givenChain ? nullptr
                                : std::make_unique<RealtimePriorityChain>(scheduling, realtimeKit.get())),
          checkTimers(givenChain ? givenChain : checkChain.get()) {}

    SteadyClock clock;
    PosixScheduling scheduling;
    std::unique_ptr<DBusRealtimeKit> realtimeKit;
    std::unique_ptr<RealtimePriorityChain> ownChain;
    RealtimePriorityChain& chain;
    PreciseTimerFactory timers;
    // The timing check's own: a check's threads must not colour the note on the bench's timers.
    std::unique_ptr<RealtimePriorityChain> checkChain;
    PreciseTimerFactory checkTimers;
    std::optional<VirtualRig> rig;
    std::unique_ptr<HidBackend> hidapi;
    CSoundPlayer soundPlayer;

    // The rig's back end once a rig exists, even if hidapi was opened earlier; otherwise hidapi.
    HidBackend& backend() { return rig ? static_cast<HidBackend&>(*rig->backend) : *hidapi; }
};

namespace {

// A distinct connection name per station (kez_bench_1, kez_bench_2, ...), so two benches in one
// process never share a Qt database connection; the windows add suffixes to it.
QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("kez_bench_%1").arg(++counter);
}

} // namespace

std::unique_ptr<BenchStation> BenchStation::create(SettingsRecord& settings, const RootFolder& root,
                                                   MessagePresenter& messages,
                                                   const BenchStationOptions& options, QString* error) {
    // Parts already exist here, so the clock is ready for the virtual rig.
    std::unique_ptr<BenchStation> station(new BenchStation(settings, root, messages, options));
    if (options.virtualPanel) {
        QString why;
        station->m_parts->rig =
            CreateVirtualRig(*options.virtualPanel, station->m_parts->clock, &why, options.benchNumber);
        // A rig that cannot be built ends the whole station; the reason goes out only when error
        // is given.
        if (!station->m_parts->rig) {
            if (error)
                *error = why;
            return nullptr;
        }
    } else {
        station->m_parts->hidapi = createHidapiBackend();
    }
    BenchStation& s = *station;
    // Every layer below is built on the one link to the back end chosen above.
    s.m_usb = std::make_unique<Cusb>(s.m_parts->backend());
    s.m_layout = std::make_unique<PanelLayout>();
    s.m_layout->selectBenchLayout(false, false, settings);
    s.m_ops = std::make_unique<PanelOps>(*s.m_usb, *s.m_layout);
    s.m_detector = std::make_unique<PanelDetector>(*s.m_usb, *s.m_ops, *s.m_layout);
    if (options.sound)
        s.m_cues = std::make_unique<BenchCuePlayer>(s.m_parts->soundPlayer, settings, s.m_benchNumber);
    else
        s.m_cues = std::make_unique<SilentCuePlayer>();
    s.m_data = std::make_unique<SqlBenchData>(s.m_connectionName);
    s.m_model = std::make_unique<BenchModel>();
    s.m_touchBoard = std::make_unique<TouchBoardSession>();
    s.m_engine =
        std::make_unique<RunEngine>(EngineDependencies{*s.m_ops, *s.m_layout, *s.m_cues, s.m_parts->clock,
                                                       s.m_parts->timers, *s.m_data, *s.m_model},
                                    EngineSettings::from(settings), s.m_benchNumber);
    // Raw pointers are captured in the lambdas; the station's destructor resets the users before
    // the owners.
    SqlBenchData* data = s.m_data.get();
    // A test the database refuses is also kept as a file, so it survives the trainer closing.
    s.m_keeper =
        std::make_unique<UnsavedTestKeeper>(unsavedTestsFolder(root), [data](const CompletedTest& test) {
            return data->saveTest(test, test.endedSeconds);
        });
    UnsavedTestKeeper* keeper = s.m_keeper.get();
    // The coordinator stores through the keeper, which falls back to a file when the database
    // refuses the test.
    s.m_saves = std::make_unique<SaveCoordinator>(
        [keeper](const CompletedTest& test) { return keeper->save(test); }, s.m_benchNumber);
    s.m_saves->setUnsavedKeeper([keeper](const CompletedTest& test) { return keeper->keep(test); });
    QObject::connect(s.m_engine.get(), &RunEngine::testCompleted, s.m_saves.get(),
                     &SaveCoordinator::requestSave);

    s.m_userEdit = std::make_unique<TFormUserEdit>(messages);
    s.m_userSearch = std::make_unique<TFormUserBench>(messages, *s.m_userEdit, nullptr,
                                                      s.m_connectionName + QStringLiteral("_clients"));
    // Asked at each search, so the protocol windows see the panel detected at that moment.
    auto panelType = [station = station.get()] { return station->benchPanelType(); };
    s.m_protocolSearch = std::make_unique<TFormSelectProtocol>(
        messages, root.databaseFile(), panelType, nullptr, s.m_connectionName + QStringLiteral("_protocols"));
    s.m_presetSearch = std::make_unique<TFormSelectPreset>(messages, root.databaseFile(), panelType, nullptr,
                                                           s.m_connectionName + QStringLiteral("_presets"));
    s.m_designDialogs = std::make_unique<DesignDialogBoxes>();
    RunEngine* engine = s.m_engine.get();
    // Held in a QPointer, not owned outright: whichever of the station or the bench window goes
    // first deletes it.
    s.m_designBench = new TFormProtocol_Design(
        messages, *s.m_designDialogs, s.m_connectionName, root.path() + QStringLiteral("/kez3/protocols"),
        [engine](int id) { engine->loadProtocol(QString::number(id)); }, std::random_device{}());
    return station;
}

// Only the fixed values and Parts are made here; create() fills in the rest.
BenchStation::BenchStation(SettingsRecord& settings, const RootFolder& root, MessagePresenter&,
                           const BenchStationOptions& options)
    : m_settings(settings), m_root(root), m_connectionName(nextConnectionName()),
      m_soundWanted(options.sound), m_benchNumber(options.benchNumber), m_soundDevice(options.soundDevice),
      m_parts(std::make_unique<Parts>(options.priorityChain)) {}

BenchStation::~BenchStation() {
    // The windows first (they hold database connections), then the engine's timers stop before
    // the panel link and the cue player they use go away.
    delete m_designBench.data();
    m_presetSearch.reset();
    m_protocolSearch.reset();
    m_userSearch.reset();
    m_userEdit.reset();
    // After these explicit resets, the keeper, model, data, layout and Parts go in reverse member
    // order.
    m_saves.reset();
    m_engine.reset();
    m_cues.reset();
    m_detector.reset();
    m_ops.reset();
    m_usb.reset();
}

QString BenchStation::start(bool withDatabase) {
    // Sent at every start, even without a database.
    m_engine->applySettings(EngineSettings::from(m_settings));
    if (!withDatabase)
        return {};
    m_userSearch->SetUpDatabase(m_root.databaseFile());
    m_userEdit->LoadObjectives();
    // Tests kept by an earlier run (the server was away, or kezctl run could not store) go in
    // first, oldest first; one that still fails stays kept and the operator is told how many wait.
    // Only the first bench takes them: a second bench shares the folder with a first bench that
    // may still hold some of them in its own queue, and storing them twice would duplicate tests.
    QString unreadable;
    // A refusal applies only to a test found impossible; the unreachable text is dropped, so a
    // database that cannot be read refuses nothing.
    if (m_benchNumber == 1) {
        // An impossible test (a file damaged or edited by hand) is refused, never stored; a
        // database that cannot be read now refuses nothing (the save then keeps the test waiting).
        const auto refusal = [this](const CompletedTest& test) {
            QString unreachable;
            return keptTestRefusal(test, *m_data, ToUnixSeconds(QDateTime::currentDateTime()), &unreachable);
        };
        // Each kept test goes through the normal save queue, so one that fails again stays kept.
        for (const CompletedTest& test : m_keeper->takeKeptTests(&unreadable, refusal))
            m_saves->requestSave(test);
        if (!unreadable.isEmpty())
            QTextStream(stderr) << "kez: kept tests that could not be read are left alone:\n" << unreadable;
    }
    // Never while a test runs: the save's wait for a server must not hold up the window then.
    m_waitingTestsRetry.setInterval(WaitingTestsRetryMs);
    QObject::connect(&m_waitingTestsRetry, &QTimer::timeout, [this] {
        // Skipped while a test runs and when nothing waits; every 30 s otherwise.
        if (m_saves->unsavedCount() > 0 && !m_model->snapshot().running)
            m_saves->retryUnsavedQuietly();
    });
    m_waitingTestsRetry.start();
    // The reasons, one per line, without the trailing newline.
    return unreadable.trimmed();
}

QString BenchStation::startSounds() {
    if (!m_soundWanted)
        return {};
    DefaultDeviceOpener defaultDevice;
    // A given device opener is used in place of the system default.
    AudioDeviceOpener& opener = m_soundDevice ? *m_soundDevice : defaultDevice;
    const QString message = startCueSounds(m_parts->soundPlayer, opener).deviceMessage;
    if (!message.isEmpty())
        QTextStream(stderr) << "kez: sound is off: no sound device could be opened (no sound card, or the "
                               "sound server is not running); tests run without their audio cues.\n";
    return message;
}

void BenchStation::setPeerLinked(bool linked) {
    // Only the sounding cue player has sides; a silent one ignores the link.
    if (auto* cues = dynamic_cast<BenchCuePlayer*>(m_cues.get()))
        cues->setPeerLinked(linked);
}

int BenchStation::benchPanelType() const {
    const PanelConnection& panel = m_detector->lastPanel();
    return BenchPanelType(m_usb->connected(), panel.panelIs32, m_layout->benchIs32(),
                          m_settings.Landscape32 != 0);
}

TFormProtocol_Design& BenchStation::designBench() {
    return *m_designBench;
}

const Clock& BenchStation::clock() const {
    return m_parts->clock;
}

TimerFactory& BenchStation::timingCheckTimers() {
    return m_parts->checkTimers;
}

RealtimePriorityChain& BenchStation::priorityChain() {
    return m_parts->chain;
}

std::vector<VirtualPanel*> BenchStation::virtualPanels() const {
    std::vector<VirtualPanel*> panels;
    if (m_parts->rig)
        for (const auto& panel : m_parts->rig->panels)
            panels.push_back(panel.get());
    return panels;
}

VirtualPanel* BenchStation::ownVirtualPanel() const {
    for (VirtualPanel* panel : virtualPanels())
        if (3 - panel->config().unitByte == m_benchNumber)
            return panel;
    return nullptr;
}

VirtualPanel* BenchStation::addSecondVirtualPanel() {
    // Only the first bench on a virtual rig can add the second panel.
    if (!m_parts->rig || m_benchNumber != 1)
        return nullptr;
    return AddSecondVirtualPanel(*m_parts->rig, m_parts->clock);
}

VirtualPanel* BenchStation::plugInVirtualPanel() {
    // Refused once a rig exists, and on a second bench.
    if (m_parts->rig || m_benchNumber != 1)
        return nullptr;
    std::optional<VirtualRig> rig =
        CreateVirtualRig(m_settings.DefaultPanel32 != 0 ? QStringLiteral("32") : QStringLiteral("80"),
                         m_parts->clock, nullptr, m_benchNumber);
    if (!rig)
        return nullptr;
    m_parts->rig = std::move(rig);
    // From here the USB link talks to the rig, as backend() now does too.
    m_usb->switchBackend(*m_parts->rig->backend);
    return m_parts->rig->panels.front().get();
}

QString BenchStation::virtualPanelDescription() const {
    return m_parts->rig ? VirtualRigDescription(*m_parts->rig) : QString();
}

} // namespace kez
