/*
 * Lays a panel's grid of round lights out in millimetres, centred on the screen, and maps touches
 * back to lights. layOut rejects an unusable screen or size, measures the grid's span, and places
 * each light's centre on a pitch of diameter plus spacing from a centred origin. The resulting
 * layout converts between pixels and millimetres with the screen's own ratios, and picks the
 * nearest light within reach of a touch. largestFittingDiameterMm and boardFitRefusal use the same
 * span arithmetic to tell the operator which size would fit.
 */
#include "board_layout.h"

#include "touch_board_settings.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kez {

namespace {

// A size that fits by the arithmetic must not be refused for a rounding error.
constexpr double ToleranceMm = 1e-6;

// Spacing lies only between neighbours, hence count - 1 gaps: 10 lights of 40 mm with 20 mm
// between them span 400 + 180 = 580 mm.
double spanMm(int count, double diameterMm, double spacingMm) {
    return count * diameterMm + (count - 1) * spacingMm;
}

QString mmText(double mm) {
    // Whole numbers print with no decimal ("40") and others with one ("37.5"), so the message
    // shows sizes the way the operator typed them.
    return QString::number(mm, 'f', mm == std::floor(mm) ? 0 : 1);
}

QString gridName(const PanelLayout& panel) {
    switch (panel.kind()) {
    case LayoutKind::Layout80:
        return QCoreApplication::translate("kez::TouchBoard", "the 80-light panel's grid of 10 × 8");
    case LayoutKind::Layout32Portrait:
        return QCoreApplication::translate("kez::TouchBoard", "the upright 32-light panel's grid of 4 × 8");
    case LayoutKind::Layout32Landscape:
        return QCoreApplication::translate("kez::TouchBoard", "the landscape 32-light panel's grid of 8 × 4");
    }
    return {};
}

} // namespace

// Solves spanMm for the diameter on each axis: the screen less its count - 1 gaps, shared among
// count lights, with the tighter axis deciding. A 1210 mm wide screen, 10 columns and 20 mm
// spacing give (1210 - 180) / 10 = 103 mm. The tolerance before flooring keeps a quotient such as
// 102.9999999 from dropping to 102.9.
double largestFittingDiameterMm(const PanelLayout& panel, const QSizeF& screenMm, double spacingMm) {
    const int columns = panel.gridWidth();
    const int rows = panel.gridHeight();
    const double across = (screenMm.width() - (columns - 1) * spacingMm) / columns;
    const double down = (screenMm.height() - (rows - 1) * spacingMm) / rows;
    // To a tenth of a millimetre below, so the size named always fits.
    return std::floor(std::min(across, down) * 10 + ToleranceMm) / 10;
}

std::optional<BoardLayout> BoardLayout::layOut(const PanelLayout& panel, const BoardScreen& screen,
                                               double diameterMm, double spacingMm) {
    // A screen without pixels or millimetres would make the pixel ratios divide by zero, so it is
    // refused here along with a zero diameter or negative spacing.
    if (screen.pixels.isEmpty() || screen.millimetres.width() <= 0 || screen.millimetres.height() <= 0 ||
        diameterMm <= 0 || spacingMm < 0)
        return std::nullopt;
    const double width = spanMm(panel.gridWidth(), diameterMm, spacingMm);
    const double height = spanMm(panel.gridHeight(), diameterMm, spacingMm);
    // Refuses only when the span exceeds the screen by more than the tolerance, so a diameter
    // taken from largestFittingDiameterMm still passes despite rounding in the last bit.
    if (width > screen.millimetres.width() + ToleranceMm ||
        height > screen.millimetres.height() + ToleranceMm)
        return std::nullopt;
    BoardLayout layout;
    layout.m_screen = screen;
    layout.m_diameterMm = diameterMm;
    layout.m_spacingMm = spacingMm;
    // Half the spare room on each side centres the grid; origin is the grid's top left corner.
    const QPointF origin((screen.millimetres.width() - width) / 2,
                         (screen.millimetres.height() - height) / 2);
    const double pitch = diameterMm + spacingMm;
    // Sections and lights count from 1, and the lights vector follows section then light order;
    // panel.cellOf supplies the grid position.
    for (int q = 1; q <= panel.sections(); ++q) {
        for (int l = 1; l <= panel.lightsPerSection(); ++l) {
            const GridCell cell = panel.cellOf(q, l);
            // A centre lies half a diameter in from its cell's corner: cell x = 2 with 40 mm
            // lights and 20 mm spacing sits 20 + 2 × 60 = 140 mm right of the origin.
            const QPointF centre =
                origin + QPointF(diameterMm / 2 + cell.x * pitch, diameterMm / 2 + cell.y * pitch);
            layout.m_lights.push_back(BoardLight{q, l, panel.channel(q, l), centre});
        }
    }
    return layout;
}

// Computed from the stored screen on each call; layOut refused zero millimetre sizes, so neither
// ratio divides by zero.
double BoardLayout::pixelsPerMmX() const {
    return m_screen.pixels.width() / m_screen.millimetres.width();
}

double BoardLayout::pixelsPerMmY() const {
    return m_screen.pixels.height() / m_screen.millimetres.height();
}

QPointF BoardLayout::toPixels(const QPointF& mm) const {
    return {mm.x() * pixelsPerMmX(), mm.y() * pixelsPerMmY()};
}

QPointF BoardLayout::toMillimetres(const QPointF& pixels) const {
    return {pixels.x() / pixelsPerMmX(), pixels.y() / pixelsPerMmY()};
}

int BoardLayout::channelAt(const QPointF& pixels, double contactRadiusMm) const {
    const QPointF point = toMillimetres(pixels);
    // A negative contact radius counts as 0, and the cap at half the spacing lets a contact reach
    // into a gap only up to its middle. With 40 mm lights, 20 mm spacing and a 15 mm contact, the
    // reach is 20 + 10 = 30 mm.
    const double reach = m_diameterMm / 2 + std::clamp(contactRadiusMm, 0.0, m_spacingMm / 2);
    int nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const BoardLight& light : m_lights) {
        const QPointF offset = point - light.centreMm;
        const double distance = std::hypot(offset.x(), offset.y());
        // The strict less-than keeps the earlier light in layout order when two lie exactly
        // equally far away.
        if (distance <= reach + ToleranceMm && distance < nearestDistance) {
            nearest = light.channel;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QString boardFitRefusal(const PanelLayout& panel, const QSizeF& screenMm, double diameterMm,
                        double spacingMm) {
    const double largest = largestFittingDiameterMm(panel, screenMm, spacingMm);
    const QString asked =
        QCoreApplication::translate(
            "kez::TouchBoard", "Lights of %1 mm with %2 mm between them do not fit a screen of %3 × %4 mm "
                               "in %5.")
            .arg(mmText(diameterMm), mmText(spacingMm), mmText(screenMm.width()), mmText(screenMm.height()),
                 gridName(panel));
    // A largest size below MinLightDiameterMm could not be entered under the settings' own range,
    // so the message asks for less spacing instead of naming that size.
    if (largest < MinLightDiameterMm)
        return asked + QLatin1Char(' ') +
               QCoreApplication::translate(
                   "kez::TouchBoard", "Even small lights leave no room with that space between them: make "
                                      "the space between the lights smaller.");
    return asked + QLatin1Char(' ') +
           QCoreApplication::translate(
               "kez::TouchBoard", "The largest diameter that fits is %1 mm; choose it or a smaller one, or "
                                  "less space between the lights.")
               .arg(mmText(largest));
}

} // namespace kez
