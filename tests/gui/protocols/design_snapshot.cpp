// Not a test: draws the design bench with a 30-step random go/no-go design, and the testing
// program's small dialogs, into PNG files, to look at the real rendering (fonts, captions in
// either language, hatching) under a virtual display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/gui/protocols/design_snapshot [--lang=zh|en] design.png
// writes design.png and, beside it, design-batch.png, design-countdown.png, design-stage1.png
// and design-stage2.png. The language is Chinese unless --lang=en is given.

#include "programs/stage_result_dialogs.h"
#include "programs/testing_batch_dialog.h"
#include "programs/timer_display.h"
#include "protocols/design_dialogs.h"
#include "protocols/form_protocol_design.h"
#include "recording_presenter.h"
#include "settings/interface_language.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

using namespace kez;

namespace {

class ThirtyRandomLights : public DesignDialogs {
public:
    Answer askSaveChanges(QWidget*) override { return Answer::No; }
    std::optional<QString> chooseProtocolFile(QWidget*, const QString&) override { return {}; }
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return {}; }
    std::optional<int> askRandomCount(QWidget*) override { return 30; }
};

// "design.png" and "batch" give "design-batch.png", in the same folder.
QString besideFile(const QString& file, const QString& suffix) {
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + suffix + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::optional<InterfaceLanguage> language = InterfaceLanguage::Chinese;
    QString file = QStringLiteral("design_bench.png");
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--lang=")))
            language = languageFromOption(argument.mid(7));
        else
            file = argument;
    }
    if (!language) {
        std::fprintf(stderr, "usage: design_snapshot [--lang=zh|en] [FILE.png]\n");
        return 2;
    }
    InterfaceTranslation translation;
    QString error;
    if (!translation.install(*language, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));

    testing::RecordingPresenter messages;
    ThirtyRandomLights dialogs;
    TFormProtocol_Design window(
        messages, dialogs, QStringLiteral("none"), QStringLiteral("/tmp"), [](int) {}, 42);
    window.showFor(PanelType80);
    window.show();
    window.DBComboBoxExMode->setCurrentIndex(6); // Reactive Go No-Go
    window.MenuRandomNewCellsClick();

    TFormTestingBatch batch(nullptr);
    batch.show();
    TfmTimerDisplay countdown(nullptr);
    countdown.setMessage(
        QCoreApplication::translate("kez::TestingProgram", "Too slow; the time interval is raised to: %1 ms")
            .arg(470));
    countdown.show();
    TfmTestMode1 stageOne(nullptr);
    stageOne.showAverage(8540);
    stageOne.show();
    TfmTestMode2 stageTwo(nullptr);
    stageTwo.showResults(8540, 425);
    stageTwo.show();

    QTimer::singleShot(800, &window, [&] {
        window.grab().save(file);
        batch.grab().save(besideFile(file, QStringLiteral("batch")));
        countdown.grab().save(besideFile(file, QStringLiteral("countdown")));
        stageOne.grab().save(besideFile(file, QStringLiteral("stage1")));
        stageTwo.grab().save(besideFile(file, QStringLiteral("stage2")));
        app.quit();
    });
    return app.exec();
}
