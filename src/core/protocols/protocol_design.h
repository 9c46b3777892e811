#pragma once
// The protocol a trainer composes on the design bench: the ordered steps, how often each light
// is used, the editing mode, the light kind that follows the test mode, the parameters stored
// with the protocol, and whether the design changed since it was last saved or imported.
// The design window renders this model and forwards clicks to it.

#include "data/builtin_protocols.h"
#include "data/protocol_parameters.h"
#include "data/test_mode.h"
#include "engine/adjacency_picker.h"
#include "engine/colour_selection.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <random>

namespace kez {

// Clicking lights never takes the grid past this many rows (header included): 999 steps.
inline constexpr int MaxDesignGridRows = 1000;

enum class GridEditMode { Append = 0, Insert = 1, Replace = 2 };

// How one light of the picture is painted: its use count picks the colour, a no-go step
// cross-hatches it.
struct DesignLightLook {
    int useCount = 0;
    bool hatched = false;
    bool operator==(const DesignLightLook&) const = default;
};

// Which interval box the mode shows.
enum class IntervalBox { None, Fixed, Random };

// A composed protocol ready to be stored or written to a file.
struct DesignedProtocol : ProtocolParameters {
    int panelType = 0;
    QString name;
    QString description;
    QList<ProtocolStep> steps;
};

// The longest name and description a protocol takes. A name is one line of a list; a
// description of megabytes took seconds and hundreds of megabytes to import, store and show.
inline constexpr qsizetype MaxProtocolNameCharacters = 100;
inline constexpr qsizetype MaxProtocolDescriptionBytes = 64 * 1024; // as UTF-8, as stored

// The characters of a name as a reader counts them (a Chinese character is one).
qsizetype protocolNameCharacters(const QString& name);
// The bytes a description takes when stored (UTF-8).
qsizetype protocolDescriptionBytes(const QString& description);

// What a click or command asks the window to show.
struct DesignNotice {
    QString caption;
    QString text;
};

class ProtocolDesign {
public:
    // `seed` seeds the random generator once for the life of the design bench.
    explicit ProtocolDesign(std::uint32_t seed);

    // A fresh showing for the bench's panel type: Proactive, empty design, offset (1, 0),
    // intensity 10. Intervals, colours and custom swatches keep their last values.
    void beginShowing(int panelType);

    int panelType() const { return m_panelType; }
    // Number of sections and lights per section of the panel type.
    int sections() const;
    int lightsPerSection() const;
    bool isOnPanel(int q, int l) const { return isLightOnPanel(m_panelType, q, l); }

    // --- the step grid ------------------------------------------------------------------
    // Step texts in run order ("3,14", "N2,7"); empty for an empty design.
    const QStringList& steps() const { return m_steps; }
    int stepCount() const { return int(m_steps.size()); }
    // Rows of the grid, header included: an empty design still shows one empty data row.
    int gridRowCount() const { return std::max(2, stepCount() + 1); }
    // The selected grid row (0: the header or nothing).
    int selectedRow() const { return m_selectedRow; }
    // A click in the grid selects a row; it counts as a change of the design.
    void clickRow(int row);
    // The highlight moved to a row without a click (arrow keys, a drag): Insert, Replace and
    // Delete act there from now on. Not a change of the design.
    void selectRow(int row);

    GridEditMode editMode() const { return m_editMode; }
    void setEditMode(GridEditMode mode) { m_editMode = mode; }

    // A press on light (q, l). A left press edits the grid according to the edit mode and marks
    // the design modified; any press then shows the light's status. Returns the notice to show
    // when the grid is full.
    std::optional<DesignNotice> pressLight(int q, int l, bool leftButton);
    // Deletes the selected step (nothing on an empty design or without a data row selected).
    void deleteSelected();
    // Empties the design: no steps, all lights unused, status empty, caption reset.
    void clear();
    // Fills `count` random steps (count 0: empty design).
    void createRandom(int count);
    // Draws a new random light for every existing step (one step on an empty design).
    void refillRandom();

    // --- light picture ------------------------------------------------------------------
    DesignLightLook look(int q, int l) const;
    // "(2,5)   (3)   1,4,7" or "(2,5)   (0)   LED not used".
    QString lightStatus(int q, int l) const;
    const QString& statusText() const { return m_status; }
    void clearStatus() { m_status.clear(); }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    // --- mode and light kind ------------------------------------------------------------
    int mode() const { return m_parameters.mode; }
    // Selects a mode; entering or leaving go/no-go empties the design.
    void setMode(int code);
    LightKind lightKind() const { return m_lightKind; }
    IntervalBox intervalBox() const;
    // Whether a clicked light enters as a no-go step (only in the go/no-go light kind).
    bool noGoLightMode() const { return m_noGoLightMode; }
    void setNoGoLightMode(bool noGo);

    // --- parameters ---------------------------------------------------------------------
    // The spins run from 100 to 9990 in steps of 10; values are held there.
    void setInterval(int ms);
    void setRandomMin(int ms);
    void setRandomMax(int ms);
    void setIntensity(int position);
    QString intensityCaption() const;
    ColourSelection& colours() { return m_colours; }
    const ColourSelection& colours() const { return m_colours; }
    AdjacencyOffset adjacency() const { return m_adjacency; }
    void setAdjacency(const AdjacencyOffset& offset) { m_adjacency = offset; }
    // The mode, intervals, intensity, colours and offset as they are stored.
    ProtocolParameters parameters() const;
    // Takes over stored settings (a protocol file written by our export carries them). A mode
    // change into or out of go/no-go empties the design, as choosing it does.
    void applyParameters(const ProtocolParameters& p);

    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // The steps and the parameters, for the store dialog or a protocol file.
    DesignedProtocol protocol() const;

    // Replaces the design by imported steps (after Clear). A no-go step switches the design
    // to the go/no-go light kind with the No Go light mode checked. Steps must be on the panel.
    void loadSteps(const QList<ProtocolStep>& steps);

    static std::optional<ProtocolStep> parseStepText(const QString& text);

private:
    void writeStep(int q, int l, int index);
    void countLight(int q, int l, int delta, bool hatched);
    void resetCounts();
    int drawRandom();
    bool hasSelectedStep() const {
        return stepCount() > 0 && m_selectedRow >= 1 && m_selectedRow <= stepCount();
    }

    int m_panelType = 0;
    QStringList m_steps;
    int m_selectedRow = 1;
    GridEditMode m_editMode = GridEditMode::Append;
    LightKind m_lightKind = LightKind::Single;
    bool m_noGoLightMode = false;
    std::array<std::array<DesignLightLook, 20>, 4> m_looks{};
    QString m_status;
    QString m_caption;
    ProtocolParameters m_parameters;
    ColourSelection m_colours;
    AdjacencyOffset m_adjacency;
    bool m_modified = false;
    std::mt19937 m_random;
};

} // namespace kez
