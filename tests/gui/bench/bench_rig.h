#pragma once
// A test bench window with recording stand-ins for the operator's message boxes and the
// desktop, over a given root folder.

#include "bench/desktop_opener.h"
#include "bench/test_bench.h"
#include "common/message_presenter.h"
#include "settings/root_folder.h"
#include "settings/settings_record.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace kez::testing {

class RecordingPresenter : public MessagePresenter {
public:
    struct Message {
        QString caption;
        QString text;
    };
    void inform(QWidget*, const QString& caption, const QString& text) override {
        messages.append({caption, text});
    }
    void databaseError(QWidget*, const QString& sqliteText) override { databaseErrors.append(sqliteText); }

    QList<Message> messages;
    QStringList databaseErrors;
};

class RecordingOpener : public DesktopOpener {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return succeeds;
    }
    QList<QUrl> opened;
    bool succeeds = true;
};

struct BenchRig {
    explicit BenchRig(const RootFolder& root, const QString& workingFolder = QString())
        : bench(std::make_unique<TFormTestBench>(
              TestBenchDependencies{settings, root, messages, desktop, workingFolder})) {}

    SettingsRecord settings;
    RecordingPresenter messages;
    RecordingOpener desktop;
    std::unique_ptr<TFormTestBench> bench;
};

} // namespace kez::testing
