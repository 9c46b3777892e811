#pragma once
// The three mandatory fields of a client record and the message for the first one missing.

#include <QString>
#include <optional>

namespace kez {

struct ValidationMessage {
    QString caption;
    QString text;
};

// Checks first name, last name and objective (index -1 = none chosen), in that order.
std::optional<ValidationMessage> missingMandatoryField(const QString& firstName, const QString& lastName,
                                                       int objectiveIndex);

} // namespace kez
