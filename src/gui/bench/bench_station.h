#pragma once
// Everything one test bench works with, built once by the program and handed to the bench
// window: the clock and timers, the panel link (USB or virtual panels), the layout, panel
// operations and detection, the sounds, the database access, the run engine with its model
// and save, and the client and protocol windows. Tests build the same station on a virtual
// panel with silent cues.

#include "settings/root_folder.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

namespace kez {

class AudioDeviceOpener;
class BenchModel;
class Clock;
class CuePlayer;
class DesignDialogBoxes;
class Cusb;
class MessagePresenter;
class PanelDetector;
class PanelLayout;
class PanelOps;
class RealtimePriorityChain;
class RunEngine;
class SaveCoordinator;
class SqlBenchData;
class UnsavedTestKeeper;
class TFormProtocol_Design;
class TimerFactory;
class TouchBoardSession;
class TFormSelectPreset;
class TFormSelectProtocol;
class TFormUserBench;
class TFormUserEdit;
class VirtualPanel;
struct SettingsRecord;

// How often tests that wait to be stored are tried again (while no test runs).
constexpr int WaitingTestsRetryMs = 30000;

struct BenchStationOptions {
    // The --virtual-panel value ("80", "32", "80,80"); nothing: the USB panel through hidapi.
    std::optional<QString> virtualPanel;
    // Where the cues sound. Null: the system's default device. Ignored without sound.
    AudioDeviceOpener* soundDevice = nullptr;
    // False: every cue is silent and no sound device is opened (window tests).
    bool sound = true;
    // How the timer threads get real-time priority. Null: SCHED_FIFO where permitted, else the
    // RealtimeKit service on the system bus. Must outlive the station.
    RealtimePriorityChain* priorityChain = nullptr;
    // 1: the bench the user started; 2: a second bench started by the first (no count-in, saves
    // after the first, sounds on its own side and pitch, hosts only the second virtual panel).
    int benchNumber = 1;
};

class BenchStation {
public:
    // Builds the station. Null, with the reason in *error, when the virtual panel description
    // cannot be read. `settings` is the bench's live record; it must outlive the station.
    static std::unique_ptr<BenchStation> create(SettingsRecord& settings, const RootFolder& root,
                                                MessagePresenter& messages,
                                                const BenchStationOptions& options, QString* error);
    ~BenchStation();
    BenchStation(const BenchStation&) = delete;
    BenchStation& operator=(const BenchStation&) = delete;

    // The database connection the bench window opens and the engine reads through.
    const QString& connectionName() const { return m_connectionName; }

    // Once the database file was found and the settings were read: the settings reach the
    // engine, the client windows open their connection and read the objectives (not when
    // the database could not be opened: the operator has been told once already). The first
    // bench takes the tests kept by an earlier run; the kept files it leaves alone (unreadable,
    // or holding a test no bench can have finished) are returned, one per line with the reason,
    // for the operator (empty when none).
    QString start(bool withDatabase = true);
    // Opens the sound device and loads the cues. Returns the message the operator must see
    // when there is no usable sound device (empty otherwise); the bench works on silently.
    QString startSounds();

    int benchNumber() const { return m_benchNumber; }
    // Linked benches sound on their own side and pitch; a single bench in the centre.
    void setPeerLinked(bool linked);

    // The panel type of the bench as stored with tests and searched by the protocol windows.
    int benchPanelType() const;

    const Clock& clock() const;
    // The chain that gave the engine's timer threads their priority.
    RealtimePriorityChain& priorityChain();
    // Precise timers for the timing check, whose priorities are asked for the same way but kept
    // apart from the engine's (tests that give their own chain share it).
    TimerFactory& timingCheckTimers();
    Cusb& usb() { return *m_usb; }
    PanelLayout& layout() { return *m_layout; }
    PanelOps& ops() { return *m_ops; }
    PanelDetector& detector() { return *m_detector; }
    SqlBenchData& data() { return *m_data; }
    BenchModel& model() { return *m_model; }
    RunEngine& engine() { return *m_engine; }
    SaveCoordinator& saves() { return *m_saves; }
    // Finished tests the database refused, kept as files until stored.
    UnsavedTestKeeper& keptTests() { return *m_keeper; }
    TFormUserEdit& userEdit() { return *m_userEdit; }
    TFormUserBench& userSearch() { return *m_userSearch; }
    TFormSelectProtocol& protocolSearch() { return *m_protocolSearch; }
    TFormSelectPreset& presetSearch() { return *m_presetSearch; }
    TFormProtocol_Design& designBench();
    // The simulated panels (empty on USB hardware).
    std::vector<VirtualPanel*> virtualPanels() const;
    // The first bench on one virtual panel: adds the second panel (ID 2), for a second bench
    // without a restart. Null anywhere else (hardware, two panels already, a second bench).
    VirtualPanel* addSecondVirtualPanel();
    // The first bench on the USB panel link: plugs in one virtual panel of the settings' panel type
    // (DefaultPanel32: 32 lights, else 80) and looks for the bench's panel there from now on, as if
    // started with --virtual-panel. Null anywhere else (virtual panels already, a second bench).
    // Never while a test runs.
    VirtualPanel* plugInVirtualPanel();
    // The virtual panels as --virtual-panel describes them ("80,80"); empty on hardware.
    QString virtualPanelDescription() const;
    // The virtual panel with this bench's panel ID (1, or 2 on a second bench), which the touch
    // board shows; null on hardware.
    VirtualPanel* ownVirtualPanel() const;
    // What the touch board tells the engine while it stands in for the panel.
    TouchBoardSession& touchBoard() { return *m_touchBoard; }

private:
    struct Parts;
    BenchStation(SettingsRecord& settings, const RootFolder& root, MessagePresenter& messages,
                 const BenchStationOptions& options);

    SettingsRecord& m_settings;
    RootFolder m_root;
    QString m_connectionName;
    bool m_soundWanted = true;
    int m_benchNumber = 1;
    AudioDeviceOpener* m_soundDevice = nullptr;

    // In construction order; destroyed in reverse, so the engine stops before the panel link,
    // the cue player before the sound player, and Cusb before the back end it uses.
    std::unique_ptr<Parts> m_parts; // clock, timers, back end or virtual rig, sound player
    std::unique_ptr<Cusb> m_usb;
    std::unique_ptr<PanelLayout> m_layout;
    std::unique_ptr<PanelOps> m_ops;
    std::unique_ptr<PanelDetector> m_detector;
    std::unique_ptr<CuePlayer> m_cues;
    std::unique_ptr<SqlBenchData> m_data;
    std::unique_ptr<BenchModel> m_model;
    std::unique_ptr<TouchBoardSession> m_touchBoard; // outlives the engine, which may point at it
    std::unique_ptr<RunEngine> m_engine;
    std::unique_ptr<UnsavedTestKeeper> m_keeper;
    std::unique_ptr<SaveCoordinator> m_saves;
    // Tries the tests waiting to be stored now and then, so they go in soon after a server that
    // was away is back, not only with the next test.
    QTimer m_waitingTestsRetry;
    std::unique_ptr<TFormUserEdit> m_userEdit;
    std::unique_ptr<TFormUserBench> m_userSearch;
    std::unique_ptr<TFormSelectProtocol> m_protocolSearch;
    std::unique_ptr<TFormSelectPreset> m_presetSearch;
    std::unique_ptr<DesignDialogBoxes> m_designDialogs;
    // Parented to the bench window once it is opened from there; whoever goes first deletes it.
    QPointer<TFormProtocol_Design> m_designBench;
};

} // namespace kez
