#pragma once
// Which screen the touch board goes on. The operator names one (in the settings, or with
// `kez --touch-board=SCREEN`) by its number from 1 or by the name the system gives it
// ("HDMI-1"); without a name the board takes the second screen when there are two or more, so
// the bench stays on the first (a second bench's board the third, when there is one), and the
// only screen otherwise.

#include <QString>
#include <QStringList>

namespace kez {

// The index into `screenNames` (in the system's order, the primary screen first), or -1 with
// the reason in *error when the named screen is not there.
int boardScreenIndex(const QStringList& screenNames, const QString& wanted, int benchNumber, QString* error);

} // namespace kez
