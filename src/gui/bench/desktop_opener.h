#pragma once
// Hands a web address or a document to the desktop's default program. Injected into the
// windows so tests can see what would be opened without starting a browser.

#include <QUrl>

namespace kez {

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop could not open it.
    virtual bool open(const QUrl& url) = 0;
};

class SystemDesktopOpener : public DesktopOpener {
public:
    bool open(const QUrl& url) override;
};

} // namespace kez
