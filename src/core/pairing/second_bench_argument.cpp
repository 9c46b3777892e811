/*
 * Turns the second bench's command-line word into a window position and a channel id, or gives one
 * message for the operator when the word does not have exactly that form.
 */
#include "second_bench_argument.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kez {

std::optional<SecondBenchArgument> parseSecondBenchArgument(const QString& text, QString* error) {
    // Digits are matched as ASCII only: \d would also let other scripts' digits through.
    static const QRegularExpression form(QStringLiteral("^(-?[0-9]{1,10}),(-?[0-9]{1,10})\\.([0-9]{1,10})$"));
    const QRegularExpressionMatch match = form.match(text);
    bool leftOk = false;
    bool topOk = false;
    bool idOk = false;
    SecondBenchArgument argument;
    if (match.hasMatch()) {
        // Up to ten digits pass the pattern, so toInt() can still fail on a value out of int range
        // such as 9999999999, and that rejects the argument.
        argument.left = match.captured(1).toInt(&leftOk);
        argument.top = match.captured(2).toInt(&topOk);
        const qint64 id = match.captured(3).toLongLong(&idOk);
        // An id of 0 or above 0x7FFFFFFF is rejected, so a parsed channelId is never 0.
        idOk = idOk && id > 0 && id <= 0x7FFFFFFF;
        argument.channelId = quint32(id);
    }
    if (leftOk && topOk && idOk)
        return argument;
    // In the message, an argument longer than 40 characters is cut to its first 40 characters plus
    // "...".
    if (error)
        *error =
            QCoreApplication::translate(
                "kez::SecondBenchArgument",
                "This test bench was started with \"%1\", which is not the place and channel of a second bench "
                "(left,top.id, for example 790,40.49322). Open the second bench from the first bench's \"Open "
                "Slave Test Bench\" menu item.")
                .arg(text.size() > 40 ? text.left(40) + QStringLiteral("...") : text);
    return std::nullopt;
}

} // namespace kez
