#include "virtual_panel_window.h"

#include "sim/virtual_panel.h"
#include "virtual_panel_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kez {

VirtualPanelWindow::VirtualPanelWindow(const std::vector<VirtualPanel*>& panels, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("VirtualPanelWindow"));
    setWindowTitle(QStringLiteral("Virtual Panel"));
    auto* row = new QHBoxLayout(this);
    for (VirtualPanel* panel : panels) {
        const int id = 3 - panel->config().unitByte;
        auto* box =
            new QGroupBox(QStringLiteral("Panel ID %1 (%2 lights)").arg(id).arg(panel->lightCount()), this);
        auto* column = new QVBoxLayout(box);

        auto* view = new VirtualPanelView(*panel, box);
        view->setObjectName(QStringLiteral("VirtualPanelView%1").arg(id));
        view->setToolTip(
            QStringLiteral("Press a light with the mouse to strike it; it stays down until you let go."));
        column->addWidget(view, 0, Qt::AlignHCenter);
        views_.push_back(view);

        auto* testMode = new QCheckBox(QStringLiteral("Test mode switch (unit byte 0)"), box);
        testMode->setObjectName(QStringLiteral("CheckBoxTestMode%1").arg(id));
        testMode->setChecked(panel->testMode());
        connect(testMode, &QCheckBox::toggled, this, [panel](bool on) { panel->setTestMode(on); });
        column->addWidget(testMode);

        auto* plugged = new QCheckBox(QStringLiteral("Plugged in"), box);
        plugged->setObjectName(QStringLiteral("CheckBoxPlugged%1").arg(id));
        plugged->setChecked(panel->plugged());
        connect(plugged, &QCheckBox::toggled, this, [panel](bool on) { panel->setPlugged(on); });
        column->addWidget(plugged);

        row->addWidget(box);
    }
}

} // namespace kez
