#pragma once
// Windows that fit the screen they open on, down to a 1366 x 768 laptop screen. A window shown
// is moved so that its frame lies within the screen's available area; a window whose wanted
// size is larger than that area opens maximised, and its content of fixed size (charts,
// pictures) scrolls within it. A window that can shrink no further than a size larger than the
// screen would still reach past it: such content belongs in a scroll area (inScrollArea).

#include <QObject>

class QScrollArea;
class QWidget;

namespace kez {

// Puts content that cannot shrink into a frameless scroll area, so its window can be smaller
// than the content: the scroll bars appear only while the window is.
QScrollArea* inScrollArea(QWidget* content);

// Fits one window to its screen now: maximised when its size does not fit the available area
// (and it may be resized), else moved so that its frame lies within that area.
void fitWithinScreen(QWidget* window);

// While it lives, every window the program shows (main windows and dialogs, not menus or
// hints) is fitted to its screen as it opens, and again once its show handlers have set their
// texts. The test bench, which every run of the program builds first, holds one.
class WindowsWithinScreens : public QObject {
public:
    explicit WindowsWithinScreens(QObject* parent);
    ~WindowsWithinScreens() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kez
