/*
 * Opens the URL through QDesktopServices and returns whether that succeeded.
 */
#include "bench/desktop_opener.h"

#include <QDesktopServices>

namespace kez {

bool SystemDesktopOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace kez
