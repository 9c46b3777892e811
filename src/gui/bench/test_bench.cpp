#include "bench/test_bench.h"

#include "audio/cue_sounds.h"
#include "bench/bench_controls.h"
#include "bench/bench_station.h"
#include "bench/bench_view.h"
#include "bench/client_history_strip.h"
#include "bench/desktop_opener.h"
#include "bench/help_links.h"
#include "bench/light_shape.h"
#include "bench/up_down.h"
#include "clients/form_user_bench.h"
#include "clients/form_user_edit.h"
#include "common/message_presenter.h"
#include "common/screen_fit.h"
#include "data/database.h"
#include "data/database_server.h"
#include "dialogs/about_box.h"
#include "engine/run_engine.h"
#include "engine/save_coordinator.h"
#include "pairing/bench_pairing.h"
#include "panel/panel_ops.h"
#include "protocols/form_select_preset.h"
#include "protocols/form_select_protocol.h"
#include "settings/constants.h"
#include "settings/installed_data.h"
#include "settings/settings_file.h"
#include "settings/trainer_ini.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace kez {

namespace {

// The window's own colour, a darker grey than the controls on it.
const QColor BenchBackground(160, 160, 160);

} // namespace

TFormTestBench::TFormTestBench(TestBenchDependencies deps, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_deps(std::move(deps)), m_connectionName(m_deps.station.connectionName()) {
    setObjectName(QStringLiteral("FormTestBench"));
    // Every window of the program, this one included, opens within its screen.
    new WindowsWithinScreens(this);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    QPalette background = client->palette();
    background.setColor(QPalette::Window, BenchBackground);
    client->setPalette(background);
    setCentralWidget(client);

    buildMenus();
    buildTopRow(client);
    buildIdentityPanel(client);
    buildProtocolPanel(client);
    buildModifiersPanel(client);
    buildLightPanel(client);
    buildLegend(client);
    buildGridPanel(client);
    buildTimers();

    SaveDialogExcel = new QFileDialog(this);
    SaveDialogExcel->setObjectName(QStringLiteral("SaveDialogExcel"));
    SaveDialogExcel->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialogExcel->setDefaultSuffix(QStringLiteral("csv"));
    SaveDialogExcel->setNameFilter(QStringLiteral("CSV Files  (*.csv)"));
    SaveDialogExcel->selectFile(QStringLiteral("Test1.csv"));
    ColorDialog = new QColorDialog(this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
    FormAbout = new TFormAbout(this);
    buildTimingCheck();
    buildWaitingTestsNote();
    createResultsWindow();

    FormCreate();
    connectHandlers();
    connectStation();
    buildVirtualPanelWindow();
    buildTouchBoard();
    buildPairing();

    // The window keeps the size of its client area plus the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TFormTestBench::~TFormTestBench() {
    closeDatabase(m_connectionName);
}

QSqlDatabase TFormTestBench::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

void TFormTestBench::buildTimers() {
    auto makeTimer = [this](const char* name, int intervalMs, void (TFormTestBench::*handler)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(intervalMs);
        connect(timer, &QTimer::timeout, this, handler);
        return timer;
    };
    TestModeTimer = makeTimer("TestModeTimer", 10000, &TFormTestBench::TestModeTimerTimer);
    ReactiveTestTimer = makeTimer("ReactiveTestTimer", 10000, &TFormTestBench::ReactiveTestTimerTimer);
    Test2Timer = makeTimer("Test2Timer", 500, &TFormTestBench::Test2TimerTimer);
    TemporyTimer = makeTimer("TemporyTimer", 1000, &TFormTestBench::TemporyTimerTimer);
    USBPoll = makeTimer("USBPoll", 10, &TFormTestBench::PollPanel);
    USBPoll->setTimerType(Qt::PreciseTimer);
    TimerUSBDetect = makeTimer("TimerUSBDetect", 1000, &TFormTestBench::TimerUSBDetectTimer);
    TimerDBCommit = makeTimer("TimerDBCommit", 50, &TFormTestBench::TimerDBCommitTimer);
}

void TFormTestBench::connectHandlers() {
    auto onAction = [this](QAction* action, void (TFormTestBench::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    onAction(MenuExit, &TFormTestBench::MenuExitClick);
    onAction(UserCreate, &TFormTestBench::UserCreateClick);
    onAction(AdminSearch, &TFormTestBench::AdminSearchClick);
    onAction(Clear, &TFormTestBench::ClearClick);
    onAction(UserSearch, &TFormTestBench::UserSearchClick);
    onAction(MenuDesignBench1, &TFormTestBench::MenuDesignBench1Click);
    onAction(MenuPresetSearch, &TFormTestBench::MenuPresetSearchClick);
    onAction(MenuProtocolSearch, &TFormTestBench::MenuProtocolSearchClick);
    onAction(MenuShuffle, &TFormTestBench::MenuShuffleClick);
    onAction(MenuTestingProgram, &TFormTestBench::MenuTestingProgramClick);
    onAction(MenuRun, &TFormTestBench::MenuRunClick);
    onAction(MenuStop, &TFormTestBench::MenuStopClick);
    onAction(Progress1, &TFormTestBench::Progress1Click);
    onAction(MenuResultsSearch, &TFormTestBench::MenuResultsSearchClick);
    onAction(MenuClear, &TFormTestBench::MenuClearClick);
    onAction(MenuClearAll, &TFormTestBench::MenuClearAllClick);
    onAction(MenuSecondPanel, &TFormTestBench::MenuSecondPanelClick);
    onAction(mnSettings, &TFormTestBench::mnSettingsClick);
    onAction(mnMuteSounds, &TFormTestBench::mnMuteSoundsClick);
    onAction(MenuAbout, &TFormTestBench::MenuAboutClick);
    onAction(CheckForUpdates1, &TFormTestBench::CheckForUpdates1Click);
    onAction(Contact, &TFormTestBench::ContactClick);
    onAction(Website, &TFormTestBench::WebsiteClick);
    onAction(UserManual1, &TFormTestBench::UserManual1Click);

    auto onClick = [this](QAbstractButton* button, void (TFormTestBench::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(ButtonRun, &TFormTestBench::MenuRunClick);
    onClick(ButtonStop, &TFormTestBench::MenuStopClick);
    onClick(ButtonShuffle, &TFormTestBench::MenuShuffleClick);
    onClick(ButtonResults, &TFormTestBench::MenuResultsSearchClick);
    onClick(ButtonAdministrator, &TFormTestBench::AdminSearchClick);
    onClick(ButtonUser, &TFormTestBench::UserSearchClick);
    onClick(ButtonDesignBench, &TFormTestBench::MenuDesignBench1Click);
    onClick(ButtonPresetSearch, &TFormTestBench::MenuPresetSearchClick);
    onClick(ButtonProtocol, &TFormTestBench::MenuProtocolSearchClick);
    onClick(btTesting, &TFormTestBench::MenuTestingProgramClick);
    onClick(CheckBoxProtocolMod, &TFormTestBench::CheckBoxProtocolModClick);

    // After FormCreate has chosen mode 0, so only later changes reach the handler.
    connect(ComboBoxExMode, &QComboBox::currentIndexChanged, this, &TFormTestBench::ComboBoxExModeChange);
    for (LightShape* shape : OffsetShapes) {
        if (shape->objectName() != QLatin1String("Shape22"))
            connect(shape, &LightShape::mousePressed, this, &TFormTestBench::Shape10MouseDown);
    }
}

void TFormTestBench::FormCreate() {
    // Numbers are written with '.' whatever the desktop's language.
    QLocale::setDefault(QLocale::c());

    if (m_deps.station.benchNumber() == 2)
        setUpAsSecondBench();
    else
        setUpAsFirstBench();

    for (auto& section : LightShapes) {
        for (LightShape* shape : section)
            shape->setFillColour(palette().color(QPalette::Button));
    }

    LabelNumLightsValue->setText(ZeroText);
    LabelModeValue->setText(NoResultCaption());
    LabelMode->setText(ProactiveLabel);
    for (QWidget* hidden :
         {static_cast<QWidget*>(LabelHitRatio), static_cast<QWidget*>(LabelHitRatioValue),
          static_cast<QWidget*>(GroupBoxGoColor), static_cast<QWidget*>(GroupBoxNGColor),
          static_cast<QWidget*>(GroupBoxSecondTarget), static_cast<QWidget*>(GroupBoxFixedTimeInterval),
          static_cast<QWidget*>(GroupBoxRandomTimeInterval)})
        hidden->hide();

    // Mode 0: single lights, self-paced.
    ComboBoxExMode->setCurrentIndex(0);

    GridTestData->setRowCount(1);
    GridTestData->setHorizontalHeaderLabels({StepNumberHeader(), QLHeader, RTimeHeader, DTimeHeader});
    GridTestData->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    for (int column = 1; column < 4; ++column)
        GridTestData->setItem(0, column, new QTableWidgetItem(QString()));
    GridTestData->show();

    EditName->clear();
    EditUID->clear();
    EditProtocolName->clear();

    SetCaptions();
}

void TFormTestBench::setUpAsFirstBench() {
    if (const QScreen* desktop = screen()) {
        QRect frame(QPoint(0, 0), sizeHint());
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    BenchNumber = 1;
    AdminSearch->setVisible(true);
    ButtonAdministrator->setVisible(true);
    MenuSecondPanel->setVisible(true);
    MenuSecondPanel->setEnabled(false);
    Progress1->setVisible(true);
    PeerLinked = false;
    setWindowTitle(VersionText + tr(" - Test Bench"));
}

bool TFormTestBench::FormShow() {
    if (m_showRan)
        return m_started;
    m_showRan = true;

    const QString databaseFile = m_deps.root.databaseFile();
    // A station configured for a database server needs no file of its own.
    const DatabaseServerLookup server = findDatabaseServer(m_deps.root);
    const bool onServer = server.config.has_value() || !server.error.isEmpty();
    // Only a file that is not there at all is offered: anything at its place (a damaged file, a
    // file another program holds locked, a folder) is reported below and never replaced.
    if (!onServer && !QFileInfo::exists(databaseFile) && !offerNewDatabase(databaseFile)) {
        emit quitRequested();
        return false;
    }

    // A database that cannot be read is reported once, here; the windows that would read it
    // next are not set up, so the same fault does not come back in a box of each.
    QString error;
    const bool databaseUsable = openDatabase(m_connectionName, databaseFile, &error).isOpen();
    if (!databaseUsable)
        m_deps.messages.databaseError(
            this, onServer ? error + QStringLiteral("\n\n") +
                                 tr("The database server cannot be reached. Check the network and the server "
                                    "(kezctl check-server). No test can start until the server is back; tests "
                                    "finished but not stored are kept on this computer and stored in order once "
                                    "the server is back.")
                           : error);

    SettingsRecord& settings = m_deps.settings;
    settings = SettingsFile(m_deps.root.settingsFile()).loadOrDefault();
    mnMuteSounds->setChecked(settings.MuteSounds != 0);
    // From here on the window shows the engine's state.
    m_viewLive = true;
    BenchStation& station = m_deps.station;
    RunEngine& engine = station.engine();
    m_keptFilesLeftAlone = station.start(databaseUsable);

    selectInitialLayout();
    engine.setAdjacency(1, 0);

    UpDownIBL->setValue(settings.StartFixedInterval);
    UpDownIBLFrom->setValue(settings.StartRandomMin);
    UpDownIBLTo->setValue(settings.StartRandomMax);
    engine.setFixedIntervalText(MaskEditIBL->text());
    engine.setRandomMinText(MaskEditIBLFrom->text());
    engine.setRandomMaxText(MaskEditIBLTo->text());

    engine.setProtocolModification(false);
    if (databaseUsable)
        engine.loadAdministrator(QString::number(settings.AdminClientId));
    CsvSeparator = settings.csvSeparator();
    const BenchState shown = station.model().snapshot();
    renderBench(*this, shown, BenchAspects(0xFF), {m_detectionAllowsTesting});
    HistoryStrip->showFor(shown.clientId, shown.protocolId);

    m_started = true;
    syncDetectionTimer();

    // Without a sound device the operator is told, unless the sounds are muted anyway (then
    // when they are unmuted); the bench works on in silence. The box comes once the bench is on
    // the screen, so the operator sees what it is about.
    m_soundMessage = station.startSounds();
    if (!m_soundMessage.isEmpty() && settings.MuteSounds == 0)
        QMetaObject::invokeMethod(this, &TFormTestBench::tellNoSound, Qt::QueuedConnection);
    if (!m_keptFilesLeftAlone.isEmpty())
        QMetaObject::invokeMethod(this, &TFormTestBench::tellKeptFilesLeftAlone, Qt::QueuedConnection);
    return true;
}

void TFormTestBench::tellKeptFilesLeftAlone() {
    // Named at every start for as long as they are there: the operator mends or removes them.
    // A box of a few lines: the rest are in the same folder.
    constexpr int MostNamed = 10;
    QStringList named = m_keptFilesLeftAlone.split(QLatin1Char('\n'));
    if (named.size() > MostNamed) {
        const qsizetype more = named.size() - MostNamed;
        named.resize(MostNamed);
        named << tr("... and %1 more in the same folder.").arg(more);
    }
    m_deps.messages.error(this, tr("Kept Tests Not Stored"),
                          tr("These kept tests cannot be stored and are left where they are, for you to look "
                             "at (a file damaged or edited by hand, or one that names a client or protocol "
                             "that does not exist). Remove each file once you have seen to it.\n\n%1")
                              .arg(named.join(QLatin1Char('\n'))));
}

void TFormTestBench::tellNoSound() {
    if (m_soundMessage.isEmpty())
        return;
    // The flag goes in before the box opens, so a second bench started meanwhile does not box
    // it too. A folder that cannot be written shows the box again at the next start: the
    // operator still learns why the cues are silent.
    TrainerIni ini(m_deps.root);
    if (!ini.value(QLatin1String(NoSoundBoxShownKey), false).toBool()) {
        ini.setValue(QLatin1String(NoSoundBoxShownKey), true);
        m_deps.messages.inform(this, SoundDeviceErrorCaption(), m_soundMessage);
    }
    updateSoundOffNote();
}

void TFormTestBench::LoadAdministrator(const QString& clientId) {
    m_deps.station.engine().loadAdministrator(clientId);
}

void TFormTestBench::showEvent(QShowEvent* event) {
    if (!m_showRan)
        FormShow();
    QMainWindow::showEvent(event);
}

void TFormTestBench::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFormTestBench::FormClose() {
    if (!m_started)
        return;
    m_started = false;
    m_deps.station.engine().stop();
    m_deps.station.ops().allLightsOff();
    // The second bench quits with the first; a second bench stores a test still waiting for
    // the first bench's save and says it goes.
    Pairing->benchClosing();
    // A test whose save failed earlier gets one more chance before the program ends.
    m_deps.station.saves().retryUnsaved(true);
    for (QTimer* timer :
         {TestModeTimer, ReactiveTestTimer, Test2Timer, TemporyTimer, USBPoll, TimerUSBDetect, TimerDBCommit})
        timer->stop();
    if (BenchNumber == 1) {
        const SettingsFile file(m_deps.root.settingsFile());
        QString why;
        if (!file.write(m_deps.settings, &why)) {
            m_deps.messages.inform(this, tr("Settings File"),
                                   tr("The settings could not be saved to %1.\n%2\nThe settings changed in "
                                      "this session will not be "
                                      "there at the next start.")
                                       .arg(QDir::toNativeSeparators(file.path()), why));
        }
    }
    // The program ends with its bench, whatever other windows are still open.
    emit quitRequested();
}

void TFormTestBench::MenuExitClick() {
    close();
}

void TFormTestBench::mnMuteSoundsClick() {
    // The menu item toggles its own check mark; the record follows it.
    m_deps.settings.MuteSounds = mnMuteSounds->isChecked() ? 1 : 0;
    if (!mnMuteSounds->isChecked())
        tellNoSound();
    updateSoundOffNote();
}

void TFormTestBench::MenuAboutClick() {
    FormAbout->exec();
}

void TFormTestBench::openPage(const QString& url) {
    if (!m_deps.desktop.open(QUrl(url)))
        m_deps.messages.inform(this, VersionText, tr("The web page %1 could not be opened.").arg(url));
}

void TFormTestBench::CheckForUpdates1Click() {
    openPage(DownloadsPageUrl);
}
void TFormTestBench::ContactClick() {
    openPage(ContactPageUrl);
}
void TFormTestBench::WebsiteClick() {
    openPage(HomePageUrl);
}

void TFormTestBench::UserManual1Click() {
    // The manual of the language the interface speaks, from the data folder the program found.
    const QString path = userManualFile(languageCode(m_deps.language));
    const QString shown = QDir::toNativeSeparators(path);
    const QString caption = tr("User Manual");
    if (!QFileInfo(path).isFile()) {
        m_deps.messages.inform(this, caption, tr("The user manual is not installed. File not found:\n%1").arg(shown));
        return;
    }
    if (m_deps.desktop.open(QUrl::fromLocalFile(path)))
        return;
    // Without a PDF viewer (or xdg-open) the file is there all the same: the operator can open
    // it by its path in any program that reads PDF.
    const int copy = m_deps.messages.ask(
        this, caption,
        tr("No program to show the user manual could be started (a PDF viewer, opened through xdg-open from "
           "the xdg-utils package). The manual is this file:\n%1\n\nOpen it in any program that reads PDF "
           "files.")
            .arg(shown),
        {tr("Copy Path"), tr("OK")});
    if (copy == 0)
        QGuiApplication::clipboard()->setText(shown);
}

// The engine runs the test on its own precise timers; these window timers stay unused.
void TFormTestBench::TestModeTimerTimer() {}
void TFormTestBench::ReactiveTestTimerTimer() {}
void TFormTestBench::Test2TimerTimer() {}
void TFormTestBench::TemporyTimerTimer() {}
void TFormTestBench::PollPanel() {}
void TFormTestBench::TimerDBCommitTimer() {}

} // namespace kez
