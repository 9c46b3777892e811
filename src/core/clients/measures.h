#pragma once
// Height and mass: stored in metric tenths (mm, 100 g), shown in cm/kg or ft+in/lb.

namespace kez {

enum class UnitSystem { Metric, Imperial };

// Stored units per displayed unit. An inch is 25.41 stored tenths (not 25.4): stored
// records were written with this factor, so it must not be "corrected".
struct UnitFactors {
    double height;
    double mass;
};
UnitFactors unitFactors(UnitSystem system);

// What the spin boxes show. Metric: heightMain in cm, heightInches unused (0), mass in kg.
// Imperial: heightMain in feet, heightInches 0..11, mass in lb.
struct DisplayedMeasures {
    int heightMain = 0;
    int heightInches = 0;
    int mass = 0;

    bool operator==(const DisplayedMeasures&) const = default;
};

// The window keeps the stored values as reals while it is open (tenths of cm and kg).
struct StoredMeasures {
    double height = 0;
    double mass = 0;
};

// Height in metric is truncated to whole cm; imperial height is rounded to whole inches;
// mass is rounded to whole displayed units.
DisplayedMeasures displayedFromStored(UnitSystem system, StoredMeasures stored);
// The inverse used by Save; the stored columns take the whole part (storedInteger).
StoredMeasures storedFromDisplayed(UnitSystem system, DisplayedMeasures shown);

// Which spin boxes the user changed since they were filled from the stored values.
struct MeasuresEdited {
    bool height = false;
    bool mass = false;
};
// What Save stores: the typed value of a measure the user edited, the stored value unchanged
// for one nobody touched (a round trip through whole displayed units would alter it: 1800 mm
// shown as 5 ft 11 in comes back as 1804).
StoredMeasures measuresToSave(UnitSystem system, StoredMeasures stored, DisplayedMeasures shown,
                              MeasuresEdited edited);
int storedInteger(double value);

} // namespace kez
