/*
 * Holds the editing state of the protocol design bench: a list of step texts such as "N2,15",
 * per-light use counts kept in step with that list, the selected row, and the mode, timing and
 * colour parameters. pressLight, deleteSelected, createRandom and refillRandom each change the
 * step list and the counts together. protocol() turns the texts back into steps through
 * parseStepText and joins the parameters with the colours and adjacency. beginShowing sets the
 * panel type that sections and lightsPerSection read, so it must run before any editing.
 */
#include "protocol_design.h"

#include "engine/bench_records.h"
#include "engine/step_text.h"
#include "protocols/protocol_file_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>

namespace kez {

namespace {

// The swatches start with the system button-face colour; stored as its colour marker.
constexpr ColourValue ButtonFaceColourValue = 0x8000000Fu;

constexpr int MinSpinMs = 100;
constexpr int MaxSpinMs = 9990;

// Truncates to a multiple of 10, then clamps: 457 becomes 450, 45 becomes 40 and then 100, and
// 12000 becomes 9990.
int spinValue(int ms) {
    return std::clamp(ms - ms % 10, MinSpinMs, MaxSpinMs);
}

} // namespace

qsizetype protocolNameCharacters(const QString& name) {
    // A character outside the basic plane is two UTF-16 units; its second half is not counted.
    return std::count_if(name.begin(), name.end(), [](QChar c) { return !c.isLowSurrogate(); });
}

// Counts UTF-8 bytes, so an "é" counts as 2.
qsizetype protocolDescriptionBytes(const QString& description) {
    return description.toUtf8().size();
}

// The interval defaults to 450 ms and the random range to 400..500 ms, and both custom swatches
// for go and for no-go start as the button-face marker.
ProtocolDesign::ProtocolDesign(std::uint32_t seed) : m_random(seed) {
    m_parameters.interval = 450;
    m_parameters.randomMin = 400;
    m_parameters.randomMax = 500;
    for (int index = 0; index < 2; ++index) {
        m_colours.setGoCustomColour(index, ButtonFaceColourValue);
        m_colours.setNoGoCustomColour(index, ButtonFaceColourValue);
    }
}

void ProtocolDesign::beginShowing(int panelType) {
    m_panelType = panelType;
    // Leaving go/no-go first, so the mode change below does not depend on the last showing.
    m_lightKind = LightKind::Single;
    setMode(0);
    // The grid is emptied and row 1 is selected, and the modified flag is cleared last so these
    // resets do not count as edits.
    clear();
    m_selectedRow = 1;
    m_editMode = GridEditMode::Append;
    m_adjacency = AdjacencyOffset{1, 0};
    setIntensity(10);
    m_modified = false;
}

// The KEZ80 panel has 4 sections of 20 lights; any other panel type has 2 of 16.
int ProtocolDesign::sections() const {
    return m_panelType == PanelType80 ? 4 : 2;
}

int ProtocolDesign::lightsPerSection() const {
    return m_panelType == PanelType80 ? 20 : 16;
}

void ProtocolDesign::clickRow(int row) {
    selectRow(row);
    m_modified = true;
}

void ProtocolDesign::selectRow(int row) {
    // clickRow goes through this too and also marks the design modified; this call alone does not.
    m_selectedRow = std::clamp(row, 0, gridRowCount() - 1);
}

std::optional<ProtocolStep> ProtocolDesign::parseStepText(const QString& text) {
    // Q is one character after an optional "N", then a separator, then L to the end; each is
    // a number only as a whole, so text after L (a NUL byte from a file) is no step.
    const bool noGo = text.startsWith(QLatin1Char('N'));
    const int offset = noGo ? 1 : 0;
    // "N2,15" gives no-go, q 2 and l 15, and "3,7" gives q 3 and l 7.
    const auto q = wholeNumber(QStringView(text).mid(offset, 1));
    const auto l = wholeNumber(QStringView(text).mid(offset + 2));
    // l must fit an int before the cast. "12,3" is no step, because the character after q is "2"
    // and not a comma.
    if (!q || !l || *l < INT_MIN || *l > INT_MAX || text.mid(offset + 1, 1) != QLatin1String(","))
        return std::nullopt;
    return ProtocolStep{noGo, int(*q), int(*l)};
}

void ProtocolDesign::countLight(int q, int l, int delta, bool hatched) {
    // The bounds match the 4 by 20 table of looks, and any other light is ignored.
    if (q < 1 || q > 4 || l < 1 || l > 20)
        return;
    DesignLightLook& light = m_looks[q - 1][l - 1];
    // A use count never drops below 0.
    light.useCount = std::max(0, light.useCount + delta);
    light.hatched = hatched;
}

void ProtocolDesign::writeStep(int q, int l, int index) {
    // A step is no-go only when the kind is go/no-go and no-go light mode is on.
    const bool noGo = m_lightKind == LightKind::GoNoGo && m_noGoLightMode;
    m_steps[index] = stepText(q, l, noGo);
    countLight(q, l, +1, noGo);
}

std::optional<DesignNotice> ProtocolDesign::pressLight(int q, int l, bool leftButton) {
    std::optional<DesignNotice> notice;
    // Only a left press on the panel edits. The status line below is updated for any press, so
    // another press only shows where the light is used.
    if (leftButton && isOnPanel(q, l)) {
        // The grid counts as full only when its rows reach MaxDesignGridRows and it holds at least
        // one step.
        const bool full = gridRowCount() >= MaxDesignGridRows && stepCount() > 0;
        switch (m_editMode) {
        case GridEditMode::Append:
            if (full) {
                notice = DesignNotice{QCoreApplication::translate("kez::ProtocolDesign", "Grid Full"),
                                      QCoreApplication::translate("kez::ProtocolDesign",
                                                                  "The grid is full; try another option.")};
                break;
            }
            m_steps.append(QString());
            writeStep(q, l, stepCount() - 1);
            // The selection follows the new last step, since rows are numbered from 1.
            m_selectedRow = stepCount();
            break;
        case GridEditMode::Insert:
            if (!hasSelectedStep())
                break;
            if (full) {
                notice = DesignNotice{QCoreApplication::translate("kez::ProtocolDesign", "Grid Full"),
                                      QCoreApplication::translate("kez::ProtocolDesign",
                                                                  "The grid is full; try another option.")};
                break;
            }
            // The new step goes before the selected row, and the selection index now points at it.
            m_steps.insert(m_selectedRow - 1, QString());
            writeStep(q, l, m_selectedRow - 1);
            break;
        case GridEditMode::Replace:
            if (!hasSelectedStep())
                break;
            // The replaced light's count is lowered first, so the counts keep matching the grid.
            if (const auto old = parseStepText(m_steps[m_selectedRow - 1]))
                countLight(old->q, old->l, -1, false);
            writeStep(q, l, m_selectedRow - 1);
            break;
        }
        // Any left press on the panel marks the design modified, also when the grid was full or no
        // row was selected.
        m_modified = true;
    }
    m_status = lightStatus(q, l);
    return notice;
}

void ProtocolDesign::deleteSelected() {
    if (!hasSelectedStep())
        return;
    if (const auto old = parseStepText(m_steps[m_selectedRow - 1]))
        countLight(old->q, old->l, -1, false);
    m_steps.removeAt(m_selectedRow - 1);
    // The selection stays on the same row number, clamped to the rows that remain.
    m_selectedRow = std::clamp(m_selectedRow, 1, gridRowCount() - 1);
}

void ProtocolDesign::resetCounts() {
    for (auto& section : m_looks)
        section.fill(DesignLightLook{});
}

void ProtocolDesign::clear() {
    m_steps.clear();
    resetCounts();
    // A selection of 0 stays 0, and any other row becomes 1.
    m_selectedRow = std::min(m_selectedRow, 1);
    m_status.clear();
    m_caption = QStringLiteral("Protocol Design Bench");
}

int ProtocolDesign::drawRandom() {
    return std::uniform_int_distribution<int>(0, 32767)(m_random);
}

void ProtocolDesign::createRandom(int count) {
    // The count is held to 0..MaxDesignGridRows-1, and 0 leaves the grid empty without a refill.
    count = std::clamp(count, 0, MaxDesignGridRows - 1);
    m_steps.clear();
    resetCounts();
    if (count > 0) {
        for (int i = 0; i < count; ++i)
            m_steps.append(QString());
        refillRandom();
    }
    m_status.clear();
}

void ProtocolDesign::refillRandom() {
    resetCounts();
    if (m_steps.isEmpty())
        m_steps.append(QString());
    for (QString& step : m_steps) {
        // A draw of 32767 on a KEZ80 gives q = 32767 % 4 + 1 = 4, and another draw of 32767 gives
        // l = 32767 % 20 + 1 = 8.
        const int q = drawRandom() % sections() + 1;
        const int l = drawRandom() % lightsPerSection() + 1;
        // The no-go coin is drawn only for a go/no-go kind, so other kinds take two draws per step
        // and go/no-go takes three.
        const bool noGo = m_lightKind == LightKind::GoNoGo && drawRandom() % 2 == 1;
        step = stepText(q, l, noGo);
        countLight(q, l, +1, noGo);
    }
    m_selectedRow = std::clamp(m_selectedRow, 1, gridRowCount() - 1);
    m_status.clear();
}

DesignLightLook ProtocolDesign::look(int q, int l) const {
    if (q < 1 || q > 4 || l < 1 || l > 20)
        return {};
    return m_looks[q - 1][l - 1];
}

QString ProtocolDesign::lightStatus(int q, int l) const {
    const QString hint = QStringLiteral("%1,%2").arg(q).arg(l);
    QStringList rows;
    for (int row = 1; row <= stepCount(); ++row) {
        QString text = m_steps[row - 1];
        if (text.startsWith(QLatin1Char('N')))
            text.remove(0, 1);
        if (text.compare(hint, Qt::CaseInsensitive) == 0)
            rows.append(QString::number(row));
    }
    // For light 2,15 used in rows 1, 4 and 9 the text is "(2,15)   (3)   1,4,9", and the "N"
    // prefix is ignored when matching.
    const QString head = QStringLiteral("(%1)   (%2)").arg(hint).arg(rows.size());
    if (rows.isEmpty())
        return head + QStringLiteral("   LED not used");
    return head + QStringLiteral("   ") + rows.join(QLatin1Char(','));
}

void ProtocolDesign::setMode(int code) {
    if (!isValidModeCode(code))
        return;
    const LightKind kind = testMode(code).lightKind;
    const bool wasGoNoGo = m_lightKind == LightKind::GoNoGo;
    // Moving between go/no-go and any other kind empties the grid, a move within the same group
    // keeps the steps, and an invalid code is ignored.
    if (wasGoNoGo != (kind == LightKind::GoNoGo))
        clear();
    m_parameters.mode = code;
    m_lightKind = kind;
    // No-go light mode is off after every mode change.
    m_noGoLightMode = false;
}

IntervalBox ProtocolDesign::intervalBox() const {
    switch (testMode(m_parameters.mode).timingKind) {
    case TimingKind::FixedInterval:
        return IntervalBox::Fixed;
    case TimingKind::RandomInterval:
        return IntervalBox::Random;
    default:
        return IntervalBox::None;
    }
}

void ProtocolDesign::setNoGoLightMode(bool noGo) {
    m_noGoLightMode = noGo && m_lightKind == LightKind::GoNoGo;
}

void ProtocolDesign::setInterval(int ms) {
    m_parameters.interval = spinValue(ms);
}
void ProtocolDesign::setRandomMin(int ms) {
    m_parameters.randomMin = spinValue(ms);
}
void ProtocolDesign::setRandomMax(int ms) {
    m_parameters.randomMax = spinValue(ms);
}

void ProtocolDesign::setIntensity(int position) {
    m_colours.setIntensity(std::clamp(position, 1, 10));
}

QString ProtocolDesign::intensityCaption() const {
    // Intensity position 7 gives "Light Intensity 70%".
    return QCoreApplication::translate("kez::ProtocolDesign", "Light Intensity %1%")
        .arg(m_colours.intensity() * 10);
}

ProtocolParameters ProtocolDesign::parameters() const {
    ProtocolParameters p = m_parameters;
    // The intensity comes from the colours, not from m_parameters.
    p.intensity = m_colours.intensity();
    p.goColour = m_colours.goChoice();
    p.goCustom1 = storedFromColourValue(m_colours.goCustom(0));
    p.goCustom2 = storedFromColourValue(m_colours.goCustom(1));
    p.noGoColour = m_colours.noGoChoice();
    p.noGoCustom1 = storedFromColourValue(m_colours.noGoCustom(0));
    p.noGoCustom2 = storedFromColourValue(m_colours.noGoCustom(1));
    p.adjacencyX = m_adjacency.dx;
    p.adjacencyY = m_adjacency.dy;
    return p;
}

void ProtocolDesign::applyParameters(const ProtocolParameters& p) {
    // setMode runs first and may empty the grid when the kind changes.
    setMode(p.mode);
    setInterval(p.interval);
    setRandomMin(p.randomMin);
    setRandomMax(p.randomMax);
    setIntensity(p.intensity);
    m_colours.setGoCustomColour(0, colourValueFromStored(p.goCustom1));
    m_colours.setGoCustomColour(1, colourValueFromStored(p.goCustom2));
    m_colours.setNoGoCustomColour(0, colourValueFromStored(p.noGoCustom1));
    m_colours.setNoGoCustomColour(1, colourValueFromStored(p.noGoCustom2));
    // Colour choices are held to 0..4 and adjacency offsets to -2..2.
    m_colours.chooseGo(std::clamp(p.goColour, 0, 4));
    m_colours.chooseNoGo(std::clamp(p.noGoColour, 0, 4));
    m_adjacency = AdjacencyOffset{std::clamp(p.adjacencyX, -2, 2), std::clamp(p.adjacencyY, -2, 2)};
}

DesignedProtocol ProtocolDesign::protocol() const {
    DesignedProtocol protocol;
    static_cast<ProtocolParameters&>(protocol) = parameters();
    protocol.panelType = m_panelType;
    // Step texts that do not parse are dropped from the protocol.
    for (const QString& text : m_steps)
        if (const auto step = parseStepText(text))
            protocol.steps.append(*step);
    return protocol;
}

void ProtocolDesign::loadSteps(const QList<ProtocolStep>& steps) {
    // Steps are appended to the existing grid without clearing it, and steps off the panel are
    // skipped.
    for (const ProtocolStep& step : steps) {
        if (!isOnPanel(step.q, step.l))
            continue;
        // A no-go step sets the go/no-go kind directly rather than through setMode, so the grid
        // and the mode code are kept, and no-go light mode ends as the last loaded step's flag.
        if (step.noGo) {
            m_lightKind = LightKind::GoNoGo;
            m_noGoLightMode = true;
        } else {
            m_noGoLightMode = false;
        }
        m_steps.append(stepText(step.q, step.l, step.noGo));
        countLight(step.q, step.l, +1, step.noGo);
    }
    m_selectedRow = 1;
}

} // namespace kez
