#pragma once
// The touch board's lights laid out in millimetres: the panel's grid (80 lights 10 x 8, 32 lights
// 4 x 8 upright or 8 x 4 on its side) of round lights of a set diameter with a set clear space
// between neighbours, centred on the screen. Lights of the same size span the same visual angle
// on a 55-inch and a 75-inch screen, so a protocol asks the same of the eye on both. Also which
// light a touch lands on.

#include "panel/panel_layout.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace kez {

// A screen as the board sees it: its pixels, and the size they cover in millimetres.
struct BoardScreen {
    QSize pixels;
    QSizeF millimetres;
};

struct BoardLight {
    int q = 0;
    int l = 0;
    int channel = 0;
    QPointF centreMm; // from the screen's top left corner
};

class BoardLayout {
public:
    // The lights of `panel`'s grid with `diameterMm` and `spacingMm` on `screen`. Empty when they
    // do not fit (see largestFittingDiameterMm) or the screen has no size.
    static std::optional<BoardLayout> layOut(const PanelLayout& panel, const BoardScreen& screen,
                                             double diameterMm, double spacingMm);

    const std::vector<BoardLight>& lights() const { return m_lights; }
    double diameterMm() const { return m_diameterMm; }
    const BoardScreen& screen() const { return m_screen; }

    // Pixels per millimetre across and down.
    double pixelsPerMmX() const;
    double pixelsPerMmY() const;
    QPointF toPixels(const QPointF& mm) const;
    QPointF toMillimetres(const QPointF& pixels) const;

    // The channel of the light a touch lands on, or -1 for a stray touch. A touch whose centre
    // lies in a light strikes it; one whose contact (of `contactRadiusMm`, as the screen reports
    // the finger) only reaches a light strikes it too, reaching at most half the space between
    // lights. A touch that reaches two lights strikes only the one nearest its centre, so one
    // finger never strikes a pair.
    int channelAt(const QPointF& pixels, double contactRadiusMm = 0) const;

private:
    BoardScreen m_screen;
    double m_diameterMm = 0;
    double m_spacingMm = 0;
    std::vector<BoardLight> m_lights;
};

// The largest diameter (mm, to 0.1 mm below) of lights with `spacingMm` between them that lets
// `panel`'s grid fit on a screen of `screenMm`; 0 or less when even the spaces leave no room.
double largestFittingDiameterMm(const PanelLayout& panel, const QSizeF& screenMm, double spacingMm);

// What the operator is told when the lights do not fit: the sizes asked for, the screen, and the
// largest diameter that fits (or that the space between the lights must shrink).
QString boardFitRefusal(const PanelLayout& panel, const QSizeF& screenMm, double diameterMm,
                        double spacingMm);

} // namespace kez
