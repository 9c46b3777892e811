// Not a test: draws the design bench with a 30-step random go/no-go design into a PNG file, to
// look at the real rendering (fonts, Chinese captions, hatching) under a virtual display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/gui/protocols/design_snapshot design.png

#include "protocols/design_dialogs.h"
#include "protocols/form_protocol_design.h"
#include "recording_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

using namespace kez;

namespace {

class ThirtyRandomLights : public DesignDialogs {
public:
    Answer askSaveChanges(QWidget*) override { return Answer::No; }
    std::optional<QString> chooseProtocolFile(QWidget*, const QString&) override { return {}; }
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return {}; }
    std::optional<int> askRandomCount(QWidget*) override { return 30; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("design_bench.png");
    testing::RecordingPresenter messages;
    ThirtyRandomLights dialogs;
    TFormProtocol_Design window(
        messages, dialogs, QStringLiteral("none"), QStringLiteral("/tmp"), [](int) {}, 42);
    window.showFor(PanelType80);
    window.show();
    window.DBComboBoxExMode->setCurrentIndex(6); // Reactive Go No-Go
    window.MenuRandomNewCellsClick();
    QTimer::singleShot(800, &window, [&] {
        window.grab().save(file);
        app.quit();
    });
    return app.exec();
}
