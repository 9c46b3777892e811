#include "common/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace kez {

namespace {

// A scroll area that asks for its content's whole size (QScrollArea asks for at most 36 x 24
// lines of text), so its window opens as large as the content wherever the screen has room.
class ContentSizedScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The content's wanted size changed (texts set when a window shows): so did this one's.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

QScrollArea* inScrollArea(QWidget* content) {
    auto* area = new ContentSizedScrollArea;
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

namespace {

// The window frame's width at each side: known once the window system has framed the window;
// until then the frame of the window it belongs to, the best guess there is.
QMargins frameOf(const QWidget* window) {
    for (const QWidget* framed = window; framed;
         framed = framed->parentWidget() ? framed->parentWidget()->window() : nullptr) {
        const QRect frame = framed->frameGeometry();
        const QRect inner = framed->geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        if (!margins.isNull())
            return margins;
    }
    return {};
}

bool canBeResized(const QWidget* window) {
    if (window->minimumSize() == window->maximumSize())
        return false;
    const QLayout* layout = window->layout();
    return !layout || layout->sizeConstraint() != QLayout::SetFixedSize;
}

// Maximised, and also given the screen's available area itself: without a window manager (a
// kiosk session, a virtual display) the maximised state alone changes nothing.
void maximise(QWidget* window, const QRect& available, const QMargins& frame) {
    window->resize(available.size().shrunkBy(frame).expandedTo(window->minimumSize()));
    window->move(available.topLeft());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

// Set once a window has been shown and its show handlers have run: from then on it keeps the
// size it has (the operator's, or its opener's), and is only kept within the screen.
const char* const FittedOnce = "kezFittedToScreen";
// The size the first fitting gave a window as it was shown: a window of another size by the
// time its show handlers have run was sized by its opener, which the second fitting respects.
const char* const FirstFittedSize = "kezFirstFittedSize";

bool isFittedWindow(const QWidget* widget) {
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

void fitWithinScreen(QWidget* window) {
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = available.size().shrunkBy(frame);
    auto fits = [&room](const QSize& size) {
        return size.width() <= room.width() && size.height() <= room.height();
    };
    const bool resizable = canBeResized(window);
    // The first time, a window takes the size it asks for where the screen has room (Qt opens
    // a window at no more than two thirds of the screen, which would scroll content needlessly).
    if (resizable && !window->property(FittedOnce).toBool()) {
        const QSize wanted = window->sizeHint().expandedTo(window->minimumSize());
        if (!fits(wanted)) {
            maximise(window, available, frame);
            return;
        }
        if (wanted.width() > window->width() || wanted.height() > window->height())
            window->resize(wanted.expandedTo(window->size()));
    }
    const QSize size = window->size();
    if (!fits(size) && resizable) {
        maximise(window, available, frame);
        return;
    }
    // The frame's top left, kept where the frame lies within the screen (its left and top edge
    // first, should the window be larger than the screen).
    const QSize outer = size.grownBy(frame);
    const QPoint at = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
    const int left = std::max(available.left(), std::min(at.x(), available.right() + 1 - outer.width()));
    const int top = std::max(available.top(), std::min(at.y(), available.bottom() + 1 - outer.height()));
    // A window's position is that of its frame.
    if (QPoint(left, top) != at)
        window->move(left, top);
}

WindowsWithinScreens::WindowsWithinScreens(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

WindowsWithinScreens::~WindowsWithinScreens() {
    qApp->removeEventFilter(this);
}

bool WindowsWithinScreens::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isFittedWindow(widget)) {
            fitWithinScreen(widget);
            if (widget->property(FittedOnce).toBool())
                return QObject::eventFilter(watched, event);
            widget->setProperty(FirstFittedSize, widget->size());
            // A window's own show handler runs after this and may set texts that widen it.
            QTimer::singleShot(0, this, [window = QPointer<QWidget>(widget)] {
                if (!window || !window->isVisible())
                    return;
                if (window->size() != window->property(FirstFittedSize).toSize())
                    window->setProperty(FittedOnce, true);
                fitWithinScreen(window);
                window->setProperty(FittedOnce, true);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kez
