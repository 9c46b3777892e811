/*
 * Converts height and mass between the stored metric tenths and the values shown in the metric or
 * imperial spin boxes, using the factors from unitFactors. For each measure, measuresToSave picks
 * either the typed value or the unchanged stored one.
 */
#include "clients/measures.h"

#include <cmath>

namespace kez {

UnitFactors unitFactors(UnitSystem system) {
    if (system == UnitSystem::Imperial)
        return {25.41, 4.53592};
    return {10.0, 10.0};
}

// Truncates toward zero, so 1804.11 becomes 1804 and -0.7 becomes 0.
int storedInteger(double value) {
    return static_cast<int>(std::trunc(value));
}

DisplayedMeasures displayedFromStored(UnitSystem system, StoredMeasures stored) {
    const UnitFactors factors = unitFactors(system);
    DisplayedMeasures shown;
    if (system == UnitSystem::Metric) {
        shown.heightMain = storedInteger(stored.height / factors.height);
    } else {
        // Example: 1800 stored / 25.41 = 70.84; adding 0.5 and truncating gives 71 inches, shown
        // as 5 ft 11 in.
        const int inches = storedInteger(stored.height / factors.height + 0.5);
        shown.heightMain = inches / 12;
        shown.heightInches = inches % 12;
    }
    // Example: 750 stored tenths in imperial are 165.35 lb, which rounds to 165.
    shown.mass = storedInteger(stored.mass / factors.mass + 0.5);
    return shown;
}

StoredMeasures measuresToSave(UnitSystem system, StoredMeasures stored, DisplayedMeasures shown,
                              MeasuresEdited edited) {
    const StoredMeasures typed = storedFromDisplayed(system, shown);
    return {edited.height ? typed.height : stored.height, edited.mass ? typed.mass : stored.mass};
}

StoredMeasures storedFromDisplayed(UnitSystem system, DisplayedMeasures shown) {
    const UnitFactors factors = unitFactors(system);
    const int heightUnits =
        system == UnitSystem::Metric ? shown.heightMain : shown.heightMain * 12 + shown.heightInches;
    return {heightUnits * factors.height, shown.mass * factors.mass};
}

} // namespace kez
