/*
 * Resolves the operator's screen choice to an index into the system's list. Empty text picks a
 * default by bench, a whole number from 1 picks by position, and any other text must match a
 * screen name exactly; anything else fails with a message that lists every screen.
 */
#include "board_screen_choice.h"

#include <QCoreApplication>
#include <algorithm>

namespace kez {

int boardScreenIndex(const QStringList& screenNames, const QString& wanted, int benchNumber, QString* error) {
    const int count = static_cast<int>(screenNames.size());
    if (count == 0) {
        if (error)
            *error = QCoreApplication::translate("kez::TouchBoard",
                                                 "There is no screen to show the touch board on.");
        return -1;
    }
    const QString name = wanted.trimmed();
    if (name.isEmpty())
        return std::min(benchNumber == 2 ? 2 : 1, count - 1);
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= count)
        return number - 1;
    const int named = static_cast<int>(screenNames.indexOf(name));
    // A number out of range is refused even when a screen bears that number as its name, so "3" on
    // a two-screen computer always fails.
    if (!isNumber && named >= 0)
        return named;
    if (error)
        *error = QCoreApplication::translate(
                     "kez::TouchBoard", "There is no screen \"%1\". The screens of this computer, from 1: "
                                        "%2. Name one by its number or by its name.")
                     .arg(name, screenNames.join(QStringLiteral(", ")));
    return -1;
}

} // namespace kez
