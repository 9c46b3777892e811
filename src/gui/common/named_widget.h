#pragma once

#include <QLatin1String>

namespace kez {

// Gives a new control its objectName (the name tests and callers find it by) and returns it.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace kez
