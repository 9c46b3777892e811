#include "clients/client_validation.h"

namespace kez {

std::optional<ValidationMessage> missingMandatoryField(const QString& firstName, const QString& lastName,
                                                       int objectiveIndex) {
    // The texts keep their two blanks after "user,": they are the product's own wording.
    // A name of blanks is no name.
    if (firstName.trimmed().isEmpty())
        return ValidationMessage{
            QStringLiteral("First Name not entered"),
            QStringLiteral(
                "The 'First Name' field Is required to add a new user,  please enter the first name "
                "(given name) of the user and try again.")};
    if (lastName.trimmed().isEmpty())
        return ValidationMessage{
            QStringLiteral("Last Name not entered"),
            QStringLiteral("The 'Last Name' field Is required to add a new user,  please enter the last name "
                           "(family name) of the user and try again.")};
    if (objectiveIndex < 0)
        return ValidationMessage{
            QStringLiteral("Objective not selected"),
            QStringLiteral(
                "The 'Objective' field Is required to add a new user,  please select the objective "
                "(purpose for using the KEZ) and try again.")};
    return std::nullopt;
}

} // namespace kez
