#pragma once
// A test bench window over a given root folder, built like the program builds it but on a
// virtual 80-light panel with silent cues, and with recording stand-ins for the operator's
// message boxes and the desktop. The bench is told the interface speaks Chinese, as the test
// programs install it, unless a test says otherwise.

#include "bench/bench_station.h"
#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "recording_presenter.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"

#include <QList>
#include <QUrl>
#include <memory>

namespace kez::testing {

class RecordingOpener : public DesktopOpener {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return succeeds;
    }
    QList<QUrl> opened;
    bool succeeds = true;
};

inline BenchStationOptions silentVirtualPanel(const QString& panels = QStringLiteral("80")) {
    BenchStationOptions options;
    options.virtualPanel = panels;
    options.sound = false;
    return options;
}

struct BenchRig {
    explicit BenchRig(const RootFolder& root, const QString& workingFolder = QString(),
                      const BenchStationOptions& options = silentVirtualPanel(),
                      const SecondBenchCommand& secondBench = {},
                      InterfaceLanguage language = InterfaceLanguage::Chinese)
        : station(BenchStation::create(settings, root, messages, options, nullptr)),
          bench(std::make_unique<TFormTestBench>(TestBenchDependencies{
              settings, root, messages, desktop, workingFolder, *station, secondBench, language})) {}
    ~BenchRig() { bench.reset(); }

    SettingsRecord settings;
    RecordingPresenter messages;
    RecordingOpener desktop;
    std::unique_ptr<BenchStation> station;
    std::unique_ptr<TFormTestBench> bench;
};

} // namespace kez::testing
