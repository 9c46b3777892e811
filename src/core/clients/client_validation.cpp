/*
 * Reports the first missing mandatory client field as a translatable caption and message. It
 * checks the first name, then the last name, then the objective, and returns no message when all
 * three are present.
 */
#include "clients/client_validation.h"

#include <QCoreApplication>

namespace kez {

// Names are trimmed first, so a name of only spaces counts as missing. Only the first failing
// check is reported: a record missing both names shows only the first-name message.
std::optional<ValidationMessage> missingMandatoryField(const QString& firstName, const QString& lastName,
                                                       int objectiveIndex) {
    // A name of blanks is no name.
    if (firstName.trimmed().isEmpty())
        return ValidationMessage{
            // All six strings are translated under the context "kez::ClientValidation".
            QCoreApplication::translate("kez::ClientValidation", "First Name not entered"),
            QCoreApplication::translate("kez::ClientValidation",
                                        "The 'First Name' field is required to add a new user: please enter "
                                        "the first name (given name) of the user and try again.")};
    if (lastName.trimmed().isEmpty())
        return ValidationMessage{
            QCoreApplication::translate("kez::ClientValidation", "Last Name not entered"),
            QCoreApplication::translate("kez::ClientValidation",
                                        "The 'Last Name' field is required to add a new user: please enter "
                                        "the last name (family name) of the user and try again.")};
    // Any negative index counts as no objective chosen, not only -1.
    if (objectiveIndex < 0)
        return ValidationMessage{
            QCoreApplication::translate("kez::ClientValidation", "Objective not selected"),
            QCoreApplication::translate("kez::ClientValidation",
                                        "The 'Objective' field is required to add a new user: please select "
                                        "the objective (purpose for using the KEZ) and try again.")};
    return std::nullopt;
}

} // namespace kez
