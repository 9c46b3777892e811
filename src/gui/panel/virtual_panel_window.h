#pragma once
// "Virtual Panel": the virtual panels the trainer was started on, side by side. Each shows its
// lights in their commanded colours and takes mouse strikes; beside it the panel's test-mode
// switch (unit byte 0) and a plug to pull it out of the USB port.

#include <QWidget>
#include <vector>

class QCheckBox;

namespace kez {

class VirtualPanel;
class VirtualPanelView;

class VirtualPanelWindow : public QWidget {
    Q_OBJECT
public:
    // The panels must outlive the window. Controls are named with the panel's ID (1, 2):
    // VirtualPanelView1, CheckBoxTestMode1, CheckBoxPlugged1, ...
    explicit VirtualPanelWindow(const std::vector<VirtualPanel*>& panels, QWidget* parent = nullptr);

    VirtualPanelView* view(int index) const { return views_.at(index); }

private:
    std::vector<VirtualPanelView*> views_;
};

} // namespace kez
