// Options > Settings: the settings dialog over the bench, and what its Apply changes on the
// bench straight away.

#include "bench/bench_station.h"
#include "bench/test_bench.h"
#include "engine/run_engine.h"
#include "settings/form_settings.h"
#include "sim/virtual_panel.h"

#include <QAction>

namespace kez {

void TFormTestBench::mnSettingsClick() {
    // Made on first use: its controls carry the same names as some of the bench's own (Label1,
    // Label2), and a search of the bench by name should find the bench's.
    if (!FormSettings)
        FormSettings =
            new TFormSettings(m_deps.settings, m_deps.workingFolder, m_deps.root, m_deps.messages, this);
    const VirtualPanel* board = m_deps.station.ownVirtualPanel();
    FormSettings->setTouchBoardLights(board ? board->lightCount() : 0);
    FormSettings->prepareToOpen();
    const bool applied = FormSettings->exec() == QDialog::Accepted;
    // The exports take the separator from the record, which Exit leaves as it was.
    CsvSeparator = m_deps.settings.csvSeparator();
    if (applied)
        applySettingsToBench();
}

void TFormTestBench::applySettingsToBench() {
    // The cues read the record at every cue, the exports and printouts when they run.
    mnMuteSounds->setChecked(m_deps.settings.MuteSounds != 0);
    BenchModel& model = m_deps.station.model();
    QObject::disconnect(m_settingsAfterTest);
    if (!model.snapshot().running) {
        applySettingsBetweenTests();
        return;
    }
    // A running test keeps its layout, strike poll and administrator to its end.
    m_settingsAfterTest = connect(&model, &BenchModel::changed, this, [this] {
        if (m_deps.station.model().snapshot().running)
            return;
        QObject::disconnect(m_settingsAfterTest);
        applySettingsBetweenTests();
    });
}

void TFormTestBench::applySettingsBetweenTests() {
    const SettingsRecord& settings = m_deps.settings;
    RunEngine& engine = m_deps.station.engine();
    selectInitialLayout();
    followSettingsOnTouchBoard();
    // The strike poll at the new scan resolution, the colour profile at the next colours.
    engine.applySettings(EngineSettings::from(settings));
    m_appliedPollMs = settings.ScanResolution;
    // The defaults name the administrator client 1: the bench shows who the record names.
    const QString adminId = QString::number(settings.AdminClientId);
    if (m_deps.station.model().snapshot().adminId != adminId)
        engine.loadAdministrator(adminId);
}

} // namespace kez
