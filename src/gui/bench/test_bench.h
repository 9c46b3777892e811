#pragma once
// The trainer's main window: the test bench. Every named control is a public member with the
// same objectName, so the code that gives them behaviour (engine, panel detection, client and
// protocol windows) and the tests reach them by name. The window itself only builds them,
// brings the program up (FormShow) and takes it down (FormClose).

#include "common/status_note.h"
#include "engine/bench_model.h"
#include "panel/window_placement.h"
#include "settings/interface_language.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"

#include <QMainWindow>
#include <QSqlDatabase>
#include <QStringList>
#include <array>
#include <deque>
#include <memory>
#include <optional>

class QAction;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QSlider;
class QTableWidget;
class QTimer;
class QToolButton;

namespace kez {

class BenchPairing;
class ClientHistoryStrip;
struct CompletedTest;
class BenchStation;
class BenchTestingProgram;
class DesktopOpener;
class LightShape;
struct DetectionPass;
class MessagePresenter;
class TFormAbout;
class TFormSettings;
class TFormProgressReport;
class ReportPrinter;
class TFormTimingCheck;
class TFormResultsBench;
class UpDown;
class TouchBoardWindow;
class VirtualPanelWindow;

// How the first bench starts a second bench process: the program and the arguments that go
// before the second bench's own ("left,top.id").
struct SecondBenchCommand {
    QString program;
    QStringList arguments;
};

// What the bench needs from the program that creates it.
struct TestBenchDependencies {
    // The settings record: filled by FormShow, changed while the program runs, written by
    // FormClose of the first bench.
    SettingsRecord& settings;
    // Where the database and the settings file are.
    RootFolder root;
    MessagePresenter& messages;
    DesktopOpener& desktop;
    // The working folder (the settings dialog looks for its tuning marker there).
    QString workingFolder;
    // The engine, panel link, sounds and the client and protocol windows the bench drives.
    BenchStation& station;
    // The first bench's "Open Slave Test Bench" (empty program: the running executable).
    SecondBenchCommand secondBench = {};
    // The language the interface was installed in: Help opens the user manual written in it.
    InterfaceLanguage language = InterfaceLanguage::English;
};

class TFormTestBench : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 784;
    static constexpr int ClientHeight = 599;

    explicit TFormTestBench(TestBenchDependencies deps, QWidget* parent = nullptr);
    ~TFormTestBench() override;

    // The start-up steps that need the database and the settings. Runs once, before the window
    // is first shown (showing the window runs it when nobody did). False when the program
    // must end: the operator has been told why and quitRequested has been emitted.
    bool FormShow();
    bool hasStarted() const { return m_started; }

    // Puts the administrator `clientId` (decimal text) on the bench: id and name.
    void LoadAdministrator(const QString& clientId);

    BenchStation& station() { return m_deps.station; }

    // The shape of light (Q, L), Q 1..4, L 1..20.
    LightShape* lightShape(int q, int l) const { return LightShapes[q - 1][l - 1]; }

    // The bench's database connection (open once FormShow has succeeded).
    QSqlDatabase database() const;
    QString databaseConnectionName() const { return m_connectionName; }

    SettingsRecord& settings() { return m_deps.settings; }
    const RootFolder& root() const { return m_deps.root; }
    MessagePresenter& messages() { return m_deps.messages; }

    // Bench pairing (test_bench_second.cpp): 1 for the first bench, 2 for a second bench
    // (the station says which); PeerLinked follows Pairing.
    int BenchNumber = 1;
    bool PeerLinked = false;
    BenchPairing* Pairing = nullptr;
    // Second bench: links to the first bench's channel. False, with the reason, when it cannot.
    bool linkToFirstBench(quint32 channelId, QString* error);
    // First bench: a second bench process was started and has not linked yet.
    bool secondBenchStarting() const;
    // The process id of the last second bench started (0: none).
    qint64 secondBenchProcessId() const { return m_secondBenchPid; }
    // ", " or "; " from the settings.
    QString CsvSeparator;

    // Menus and their items.
    QMenu* MenuFile = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuUser = nullptr;
    QAction* UserCreate = nullptr;
    QAction* AdminSearch = nullptr;
    QAction* Clear = nullptr;
    QAction* UserSearch = nullptr;
    QMenu* MenuProtocol = nullptr;
    QAction* MenuDesignBench1 = nullptr;
    QAction* MenuPresetSearch = nullptr;
    QAction* MenuProtocolSearch = nullptr;
    QAction* MenuShuffle = nullptr;
    QAction* MenuTestingProgram = nullptr;
    QMenu* MenuTest = nullptr;
    QAction* MenuRun = nullptr;
    QAction* MenuStop = nullptr;
    QMenu* MenuResults = nullptr;
    QAction* Progress1 = nullptr;
    QAction* MenuResultsSearch = nullptr;
    QMenu* MenuWorkspace = nullptr;
    QAction* MenuClear = nullptr;
    QAction* MenuClearAll = nullptr;
    QAction* MenuSecondPanel = nullptr;
    QMenu* MenuOptions = nullptr;
    QAction* mnSettings = nullptr;
    QAction* mnMuteSounds = nullptr;
    // Brings the Virtual Panel window back; shown only on virtual panels, enabled during tests.
    QAction* mnVirtualPanel = nullptr;
    // Adds the second virtual panel (ID 2) at run time; shown only on the first bench on one
    // virtual panel, until it has been used.
    QAction* mnAddVirtualPanel = nullptr;
    // Options > Touch Board: this bench's virtual panel full-screen on a touch screen (checked
    // while it is shown); disabled on a light panel until a virtual panel is plugged in.
    QAction* mnTouchBoard = nullptr;
    // Plugs in a virtual panel (of the settings' panel type) on a first bench started on the USB
    // panel link; hidden once used, and on virtual panels. Enabled only while no light panel is
    // connected and no test runs.
    QAction* mnUseVirtualPanel = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* MenuAbout = nullptr;
    QAction* CheckForUpdates1 = nullptr;
    QAction* Contact = nullptr;
    QAction* Website = nullptr;
    QAction* UserManual1 = nullptr;
    QAction* MenuTimingCheck = nullptr;

    // Top row: logo and the four large buttons.
    QFrame* PanelActiveLogo = nullptr;
    QToolButton* ButtonRun = nullptr;
    QToolButton* ButtonStop = nullptr;
    QToolButton* ButtonShuffle = nullptr;
    QToolButton* ButtonResults = nullptr;

    // Administrator, client and comments.
    QFrame* PanelIdentity = nullptr;
    QLabel* LabelAdmin = nullptr;
    QPushButton* ButtonAdministrator = nullptr;
    QLineEdit* EditAdmin = nullptr;
    QLineEdit* EditAdminID = nullptr;
    QLabel* LabelUserName = nullptr;
    QPushButton* ButtonUser = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditUID = nullptr;
    QLabel* LabelComments = nullptr;
    QPlainTextEdit* MemoTestComments = nullptr;

    // Where the protocol comes from.
    QFrame* PanelProtocol = nullptr;
    QGroupBox* GroupProtocolSource = nullptr;
    QPushButton* ButtonDesignBench = nullptr;
    QPushButton* ButtonPresetSearch = nullptr;
    QPushButton* ButtonProtocol = nullptr;
    QPushButton* btTesting = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditProtocolName = nullptr;
    QLineEdit* EditPID = nullptr;

    // The test's settings: mode, intervals, colours, adjacent light, intensity.
    QFrame* PanelModifiers = nullptr;
    QCheckBox* CheckBoxProtocolMod = nullptr;
    QGroupBox* GroupBoxMode = nullptr;
    QComboBox* ComboBoxExMode = nullptr;
    QGroupBox* GroupBoxFixedTimeInterval = nullptr;
    QLineEdit* MaskEditIBL = nullptr;
    UpDown* UpDownIBL = nullptr;
    QGroupBox* GroupBoxRandomTimeInterval = nullptr;
    QLabel* LabelTIMin = nullptr;
    QLineEdit* MaskEditIBLFrom = nullptr;
    UpDown* UpDownIBLFrom = nullptr;
    QLabel* LabelTIMax = nullptr;
    QLineEdit* MaskEditIBLTo = nullptr;
    UpDown* UpDownIBLTo = nullptr;

    QGroupBox* GroupBoxGoColor = nullptr;
    QRadioButton* RadioButtonRed = nullptr;
    QRadioButton* RadioButtonGreen = nullptr;
    QRadioButton* RadioButtonBlue = nullptr;
    QRadioButton* RadioButtonUserColor1 = nullptr;
    QRadioButton* RadioButtonUserColor2 = nullptr;
    LightShape* PanelGoRed = nullptr;
    LightShape* PanelGoGreen = nullptr;
    LightShape* PanelGoBlue = nullptr;
    LightShape* CustomColor1 = nullptr;
    LightShape* CustomColor2 = nullptr;
    QPushButton* ColorPick1 = nullptr;
    QPushButton* ColorPick2 = nullptr;

    QGroupBox* GroupBoxNGColor = nullptr;
    QRadioButton* RadioButtonNGRed = nullptr;
    QRadioButton* RadioButtonNGGreen = nullptr;
    QRadioButton* RadioButtonNGBlue = nullptr;
    QRadioButton* RadioButtonNGUserColor1 = nullptr;
    QRadioButton* RadioButtonNGUserColor2 = nullptr;
    LightShape* PanelNGRed = nullptr;
    LightShape* PanelNGGreen = nullptr;
    LightShape* PanelNGBlue = nullptr;
    LightShape* NGCustomColor1 = nullptr;
    LightShape* NGCustomColor2 = nullptr;
    QPushButton* ColorPickNG1 = nullptr;
    QPushButton* ColorPickNG2 = nullptr;

    QGroupBox* GroupBoxSecondTarget = nullptr;
    // Shape10 .. Shape34 in rows of five from the top left; the centre (Shape22) is the origin.
    std::array<LightShape*, 25> OffsetShapes{};
    QLabel* LabelCoordinateOffset = nullptr;
    QLabel* OffsetValue = nullptr;

    QGroupBox* GroupBoxLightIntensity = nullptr;
    QSlider* TrackBarIntensity = nullptr;

    // Legend of the light looks.
    QFrame* PanelLegend = nullptr;
    QGroupBox* GroupLegend = nullptr;
    LightShape* ShapeLegendActive = nullptr;
    LightShape* ShapeLegenedSelected = nullptr;
    LightShape* ShapeLegendHit = nullptr;
    LightShape* ShapeLegendMiss = nullptr;
    LightShape* ShapeLegendNG = nullptr;
    QLabel* LabelActive = nullptr;
    QLabel* LabelSelected = nullptr;
    QLabel* LabelHit = nullptr;
    QLabel* LabelLegendMiss = nullptr;
    QLabel* LabelLegendNG = nullptr;

    // The picture of the panel: LightShapes[Q-1][L-1] is LED<Q-1><L-1>.
    QFrame* PanelTest = nullptr;
    QGroupBox* GroupLightPanel = nullptr;
    std::array<std::array<LightShape*, 20>, 4> LightShapes{};

    QLabel* PanelUSBStatus = nullptr;
    // The status bar's notes keep whole words: what does not fit is in the note's hint.
    // In the status bar, shown only while a timer thread runs without real-time priority.
    StatusNote* TimingNote = nullptr;
    // The status bar's passing message, at its left in place of the timing note: a menu item's
    // hint while the pointer is on it, a note on the other test bench for half a minute.
    StatusNote* StatusMessage = nullptr;
    // In the status bar for good while finished tests wait to be stored (a server away, a
    // locked database file); hidden when none waits.
    StatusNote* WaitingTestsNote = nullptr;
    StatusNote* SavedTestNote = nullptr;
    // In the status bar while the cues are silent for want of a sound device (and not muted).
    StatusNote* SoundOffNote = nullptr;
    // In the status bar while no light panel is found on the USB link (what to do about it).
    StatusNote* NoPanelNote = nullptr;
    // Second bench: a finished test waits for the first bench to store its own.
    StatusNote* HeldTestNote = nullptr;
    // The seconds of the count-in, large over the panel picture while it runs.
    QLabel* LabelCountIn = nullptr;
    // The simulated panels' window (null on USB hardware).
    VirtualPanelWindow* FormVirtualPanel = nullptr;
    TouchBoardWindow* FormTouchBoard = nullptr; // made when the board is first shown

    // Sequence, progress and summary. GridTestData's header row is the table's header; data
    // row r of the sequence (1..N) is table row r - 1.
    QFrame* PanelGrid = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableWidget* GridTestData = nullptr;
    QGroupBox* GroupBoxDataSummary = nullptr;
    QLabel* LabelMode = nullptr;
    QLabel* LabelModeValue = nullptr;
    QLabel* LabelHitRatio = nullptr;
    QLabel* LabelHitRatioValue = nullptr;
    QLabel* LabelMissRatio = nullptr;
    QLabel* LabelMissRatioValue = nullptr;
    QLabel* LabelNumLights = nullptr;
    QLabel* LabelNumLightsValue = nullptr;
    // Between the grid and the summary: the client's last tests of the protocol on the bench.
    ClientHistoryStrip* HistoryStrip = nullptr;

    // Window timers, all stopped until something starts them.
    QTimer* TestModeTimer = nullptr;
    QTimer* ReactiveTestTimer = nullptr;
    QTimer* Test2Timer = nullptr;
    QTimer* TemporyTimer = nullptr;
    QTimer* USBPoll = nullptr;
    QTimer* TimerUSBDetect = nullptr;
    QTimer* TimerDBCommit = nullptr;

    QFileDialog* SaveDialogExcel = nullptr;
    QColorDialog* ColorDialog = nullptr;
    TFormAbout* FormAbout = nullptr;
    TFormSettings* FormSettings = nullptr; // made when Options > Settings is first chosen
    TFormTimingCheck* FormTimingCheck = nullptr;
    TFormResultsBench* FormResultsBench = nullptr;
    // The testing program with its dialogs (test_bench_program.cpp), made on first use.
    BenchTestingProgram* TestingProgram = nullptr;

signals:
    // The program must end (FormShow found no database).
    void quitRequested();

public slots:
    // Menu and button handlers.
    void MenuExitClick();
    void UserCreateClick();
    void AdminSearchClick();
    void ClearClick();
    void UserSearchClick();
    // The client editor's "Save and Put on Bench".
    void putClientOnBench(const QString& clientId, const QString& name);
    void MenuDesignBench1Click();
    void MenuPresetSearchClick();
    void MenuProtocolSearchClick();
    void MenuShuffleClick();
    void MenuTestingProgramClick();
    void MenuRunClick();
    void MenuStopClick();
    void Progress1Click();
    void MenuResultsSearchClick();
    void MenuClearClick();
    void MenuClearAllClick();
    void MenuSecondPanelClick();
    void mnSettingsClick();
    void mnMuteSoundsClick();
    // The operator is told that the cues stay silent (no sound device): in a box the first time
    // on this root folder, in the status bar from then on.
    void tellNoSound();
    // The kept files the start left alone, with their reasons.
    void tellKeptFilesLeftAlone();
    void MenuAboutClick();
    void CheckForUpdates1Click();
    void ContactClick();
    void WebsiteClick();
    void UserManual1Click();
    void MenuTimingCheckClick();
    void mnVirtualPanelClick();
    void mnAddVirtualPanelClick();
    void mnTouchBoardClick();
    // Shows the touch board on the screen the settings name, or on `screen` (a number from 1 or
    // a name, as `kez --touch-board=SCREEN` gives it, kept for the rest of the run). False, the
    // operator told why, when it cannot be shown (no virtual panel, no such screen, lights that
    // do not fit).
    bool showTouchBoard(const QString& screen = {});
    void leaveTouchBoard();
    void mnUseVirtualPanelClick();
    // Shows the bench and the Virtual Panel window side by side on the bench's screen.
    void showWithVirtualPanels();
    // A second bench at the place the first bench chose, its Virtual Panel window beside it.
    void showAsSecondBench(const QPoint& place);
    // First bench: moves to its place of the two benches' tiling, with its Virtual Panel
    // window, and gives where the second bench's frame goes.
    QPoint placeForSecondBench();

    // Controls of the modifier panel.
    void ComboBoxExModeChange(int index);
    void CheckBoxProtocolModClick();
    void Shape10MouseDown(kez::LightShape* shape);

    // Timer handlers.
    void TestModeTimerTimer();
    void ReactiveTestTimerTimer();
    void Test2TimerTimer();
    void TemporyTimerTimer();
    void PollPanel();
    void TimerUSBDetectTimer();
    void TimerDBCommitTimer();

private slots:
    // The engine's state changed: repaint what it touched.
    void renderModel(kez::BenchAspects aspects);
    void showBenchMessage(const kez::BenchMessage& message);

public:
    // The status bar's passing message as a whole (empty when none shows).
    QString statusMessage() const;
    // Confirms in the status bar, for half a minute, what was just written (a file, a client).
    void showConfirmation(const QString& text);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The Virtual Panel window for the station's virtual panels, once there are any.
    void attachVirtualPanelWindow();
    // A second bench started from here gets the station's virtual panels.
    void useVirtualPanelsForSecondBench();
    // The status bar's note while no light panel is found (after each detection pass).
    void showPanelPresence(bool connected);
    // No database file in the root folder: asks whether to create one (Create/Quit) and does.
    // False when the program must end (Quit, or the database could not be created; the
    // operator has been told why).
    bool offerNewDatabase(const QString& databaseFile);
    // Building the window, one area at a time (each in its own file).
    void buildMenus();
    void buildTopRow(QWidget* client);
    void buildIdentityPanel(QWidget* client);
    void buildProtocolPanel(QWidget* client);
    void buildModifiersPanel(QWidget* client);
    void buildGoColourBox(QWidget* panel);
    void buildNoGoColourBox(QWidget* panel);
    void buildSecondTargetBox(QWidget* panel);
    void buildLightPanel(QWidget* client);
    void buildLegend(QWidget* client);
    void buildGridPanel(QWidget* client);
    // Help > Timing check and the status note on the timer threads' priority.
    void buildTimingCheck();
    void updateTimingNote();
    // The count of finished tests waiting to be stored (test_bench_waiting_tests.cpp).
    void buildWaitingTestsNote();
    void showWaitingTests(int count);
    void showHeldTest(bool held);
    void showSavedTest(int testId, const CompletedTest& test);
    void updateSoundOffNote();
    void buildTimers();
    void connectHandlers();

    void FormCreate();
    void setUpAsFirstBench();
    void setUpAsSecondBench();
    void buildPairing();
    void followPeerLink(bool linked);
    void showPeerNote(const QString& text);
    // Shows a passing message in the status bar (none for an empty text), for `timeoutMs` or,
    // at 0, until the next one.
    void showStatusMessage(const QString& text, int timeoutMs);
    // First bench: the second virtual panel belongs to the second bench process while it runs.
    void lendSecondVirtualPanel(bool lent);
    // Why "Open Slave Test Bench" is disabled (empty while it is enabled).
    QString secondBenchUnavailableReason() const;
    void updateSecondBenchHint();
    // The two benches and their Virtual Panel windows tiled on this bench's screen (nothing
    // before the window and its panel window exist).
    std::optional<TwoBenchPlaces> twoBenchPlaces() const;
    // The Virtual Panel window where it covers neither this bench nor (on a second bench) the
    // first one beside it, or the least of their results; the benches stay where they are.
    void placeVirtualPanelsClearOfBenches();
    void SetCaptions();
    void FormClose();
    void openPage(const QString& url);
    void connectStation();
    void createResultsWindow();
    void connectResultsActions();
    // The Virtual Panel window and the count-in (test_bench_virtual_panel.cpp).
    void buildVirtualPanelWindow();
    void followLayoutOnVirtualPanels();
    void buildTouchBoard();
    // Options > Touch Board is offered while the bench has a virtual panel of its own (from the
    // start, or since Options > Use a Virtual Panel plugged one in).
    void followTouchBoardAvailability();
    // The board laid out again for changed settings (while it is shown); left when it no longer fits.
    void followSettingsOnTouchBoard();
    void showTouchBoardRecord(const CompletedTest& test);
    void showCountIn(const BenchState& state);
    // Panel detection (test_bench_panel.cpp).
    void applyDetectionPass(const DetectionPass& pass);
    void placeLightShapes();
    void selectInitialLayout();
    // TimerUSBDetect runs between tests only, never while the test-mode message is open.
    void syncDetectionTimer();
    // Settings (test_bench_settings.cpp): what Apply changes, at once or when the test ends.
    void applySettingsToBench();
    void applySettingsBetweenTests();

    TestBenchDependencies m_deps;
    QString m_connectionName;
    bool m_started = false;
    bool m_showRan = false;
    bool m_viewLive = false;              // the engine's state is shown from now on
    bool m_detectionAllowsTesting = true; // the last detection pass's verdict
    bool m_testModeBoxOpen = false;
    // The bench's message box that is open (its own event loop runs meanwhile), and the
    // different ones that came while it was open, shown one after the other.
    std::optional<BenchMessage> m_openBenchMessage;
    std::deque<BenchMessage> m_laterBenchMessages;
    QString m_soundMessage;       // why there is no sound (empty when the sounds play)
    QString m_keptFilesLeftAlone; // kept files the start did not store, one per line with the reason
    int m_appliedPollMs = -1;
    QMetaObject::Connection m_settingsAfterTest; // Apply during a test: applied at its end
    // The progress report of the bench's client, made at first use (test_bench_progress.cpp).
    TFormProgressReport* m_progressReport = nullptr;
    std::shared_ptr<ReportPrinter> m_reportPrinter;
    bool m_panelsPlacedAgain = false;     // once the window frames are known
    QString m_touchBoardScreen;           // the screen `kez --touch-board=SCREEN` named
    QTimer* m_statusMessageEnd = nullptr; // when a passing status message goes
    bool m_tiledForSecondBench = false;   // first bench: placed with a second bench beside it
    QTimer* m_secondBenchStart = nullptr; // first bench: how long a started second bench may take
    qint64 m_secondBenchPid = 0;
    QRect m_fullBenchGridPlace; // second bench: where the results stand on a first bench
};

} // namespace kez
