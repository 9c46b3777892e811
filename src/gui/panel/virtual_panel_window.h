#pragma once
// "Virtual Panel": the virtual panels the trainer was started on, one above the other. Each
// shows its lights in their commanded colours, drawn as the bench draws them, and takes
// strikes (see VirtualPanelView); beside it the panel's test-mode switch (unit byte 0) and a
// plug to pull it out of the USB port. Below, how to strike, two lights at once included.
//
// Closing the window only hides it (and lets go of every light it holds); the bench brings it
// back. It never ends the program.

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace kez {

class VirtualPanel;
class VirtualPanelView;

class VirtualPanelWindow : public QWidget {
    Q_OBJECT
public:
    // How to strike, as the window and its lights say it.
    // How to strike the lights, in the interface's language.
    static QString strikeHint();

    // The panels must outlive the window. Controls are named with the panel's ID (1, 2):
    // VirtualPanelView1, CheckBoxTestMode1, CheckBoxPlugged1, ...
    explicit VirtualPanelWindow(const std::vector<VirtualPanel*>& panels, QWidget* parent = nullptr);

    // A panel plugged in while the window is up (a second panel added at run time): shown
    // below the others, named like them.
    void addPanel(VirtualPanel* panel);

    VirtualPanelView* view(int index) const { return views_.at(index); }
    int viewCount() const { return static_cast<int>(views_.size()); }

    // Draws the 32-light panels upright or on their side, turned or not, as the bench does.
    void setOrientation(bool landscape32, bool rotate180);
    // The seconds of the count-in over every panel (0: none).
    void setCountIn(int secondsLeft);
    // Takes the size its panels ask for, as far as the screen allows, and stays on the screen.
    void fitToContents();
    // Kept above other windows: placed over the other bench's panel picture, it must not go
    // behind that bench when the coach clicks it.
    void setKeptAbove(bool above);

    // The panels at their wanted size with the strike hint below them.
    QSize sizeHint() const override;

protected:
    // A window squeezed below its panels' wanted size (beside two benches on a laptop screen)
    // leaves out the strike hint, which each panel also gives as its tooltip: the lights keep
    // the room.
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* hint_ = nullptr;
    std::vector<VirtualPanelView*> views_;
    // The orientation the bench last asked for; none yet: a panel keeps its view's own.
    std::optional<std::pair<bool, bool>> orientation_;
};

} // namespace kez
