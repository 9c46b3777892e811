/*
 * Draws a VisualField as four small panels on one picture, laid out in two rows of two: left and
 * right halves, upper and lower halves, quadrants, and nested rings. Each region is a framed
 * rectangle whose fill heatColour picks from its mean between RT Min and RT Max. DiagramPainter
 * carries the painter, both RT limits and the colours shared by every region. The rings are drawn
 * at a smaller scale, with their figures listed beside them instead of on them.
 */
#include "reports/field_diagram.h"

#include "reports/report_font.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

namespace kez {

namespace {

constexpr int DiagramWidth = 180; // one diagram, the panel's grid drawn 18 x 18 per light at most
constexpr int DiagramHeight = 120;
constexpr int CaptionHeight = 16;

QString wholeMs(double ms) {
    return QString::number(std::lround(ms));
}

QString meanText(const FieldRegion& region) {
    // A region without a mean shows "-" in place of a time.
    return region.meanMs
               ? QCoreApplication::translate("kez::FieldDiagram", "%1 ms").arg(wholeMs(*region.meanMs))
               : QStringLiteral("-");
}

QString regionText(const FieldRegion& region) {
    return meanText(region) + QLatin1Char('\n') +
           QCoreApplication::translate("kez::FieldDiagram", "%1 miss").arg(region.misses);
}

class DiagramPainter {
public:
    DiagramPainter(QPainter& painter, int rtMin, int rtMax, const HeatMapOptions& colours)
        : m_painter(painter), m_rtMin(rtMin), m_rtMax(rtMax), m_colours(colours) {}

    // The region's rectangle in its colour, framed, with its figures written on it.
    void region(const QRect& area, const FieldRegion& figures, bool writeFigures = true) {
        m_painter.fillRect(area, colourOf(figures));
        m_painter.setPen(QColor(128, 128, 128));
        // Shrinking by one pixel keeps the 1-pixel frame inside the area, so frames of
        // neighbouring regions do not overlap.
        m_painter.drawRect(area.adjusted(0, 0, -1, -1));
        if (writeFigures) {
            m_painter.setPen(m_colours.textColour);
            m_painter.drawText(area, Qt::AlignCenter, regionText(figures));
        }
    }

    QColor colourOf(const FieldRegion& figures) const {
        // Without a mean, or with either RT limit at 0, there is no scale to colour on, so the
        // region stays white.
        if (!figures.meanMs || m_rtMin == 0 || m_rtMax == 0)
            return Qt::white;
        return heatColour(float(*figures.meanMs), m_rtMin, m_rtMax, m_colours.minColour, m_colours.maxColour);
    }

private:
    QPainter& m_painter;
    int m_rtMin;
    int m_rtMax;
    const HeatMapOptions& m_colours;
};

void caption(QPainter& painter, const QPoint& at, const QString& text) {
    painter.setPen(Qt::black);
    painter.drawText(QRect(at, QSize(DiagramWidth, CaptionHeight)), Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

QImage renderFieldDiagram(const VisualField& field, int rtMin, int rtMax, const HeatMapOptions& colours) {
    QImage image(FieldDiagramWidth, FieldDiagramHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(reportFont(8));
    DiagramPainter diagram(painter, rtMin, rtMax, colours);

    // The panel's proportions: 10 x 8, 4 x 8 or 8 x 4 lights.
    const int cell =
        std::min(DiagramWidth / std::max(field.width, 1), DiagramHeight / std::max(field.height, 1));
    const QSize panel(cell * field.width, cell * field.height);
    const auto panelAt = [&](int column, int row) {
        // Panel columns start at x = 10 and x = 200; rows start at y = 0 and y = 144 (diagram,
        // caption and an 8-pixel gap).
        const QPoint corner(10 + column * (DiagramWidth + 10), row * (DiagramHeight + CaptionHeight + 8));
        // The panel is centred in its 180-pixel column and placed below the caption.
        const QPoint inside = corner + QPoint((DiagramWidth - panel.width()) / 2, CaptionHeight);
        return std::pair{corner, QRect(inside, panel)};
    };

    const auto [halvesCorner, halves] = panelAt(0, 0);
    caption(painter, halvesCorner, QCoreApplication::translate("kez::FieldDiagram", "Left - Right"));
    // The left half ends one pixel before midX, so the two halves share no column.
    const int midX = halves.left() + halves.width() / 2;
    diagram.region(QRect(halves.topLeft(), QPoint(midX - 1, halves.bottom())), field.left);
    diagram.region(QRect(QPoint(midX, halves.top()), halves.bottomRight()), field.right);

    const auto [upperCorner, vertical] = panelAt(1, 0);
    caption(painter, upperCorner, QCoreApplication::translate("kez::FieldDiagram", "Upper - Lower"));
    const int midY = vertical.top() + vertical.height() / 2;
    diagram.region(QRect(vertical.topLeft(), QPoint(vertical.right(), midY - 1)), field.upper);
    diagram.region(QRect(QPoint(vertical.left(), midY), vertical.bottomRight()), field.lower);

    const auto [quadrantCorner, quadrants] = panelAt(0, 1);
    caption(painter, quadrantCorner, QCoreApplication::translate("kez::FieldDiagram", "Quadrants"));
    const int qx = quadrants.left() + quadrants.width() / 2;
    const int qy = quadrants.top() + quadrants.height() / 2;
    // The quadrants are drawn top-left, top-right, bottom-left, then bottom-right, as indices 0 to
    // 3.
    diagram.region(QRect(quadrants.topLeft(), QPoint(qx - 1, qy - 1)), field.quadrants[0]);
    diagram.region(QRect(QPoint(qx, quadrants.top()), QPoint(quadrants.right(), qy - 1)), field.quadrants[1]);
    diagram.region(QRect(QPoint(quadrants.left(), qy), QPoint(qx - 1, quadrants.bottom())),
                   field.quadrants[2]);
    diagram.region(QRect(QPoint(qx, qy), quadrants.bottomRight()), field.quadrants[3]);

    // Rings from the outside in, each over the one around it: ring r covers the cells within
    // r + 1 of the centre. Drawn smaller, with the figures beside.
    const auto [ringCorner, ringPanel] = panelAt(1, 1);
    caption(painter, ringCorner, QCoreApplication::translate("kez::FieldDiagram", "Rings (centre to edge)"));
    // Example: cell 15 gives 5 pixels a light; the floor of 2 applies from cell 8 down.
    const int ringCell = std::max(cell / 3, 2); // small, so the figures beside have room
    // The ring block starts at the column's left edge, not centred like the other panels.
    const QPoint origin(ringCorner.x(), ringPanel.top());
    const int ringCount = int(field.rings.size());
    // Drawing from the outermost ring inward lets each smaller rectangle paint over the centre of
    // the larger one around it.
    for (int ring = ringCount - 1; ring >= 0; --ring) {
        const auto span = [ring](int size) {
            // The ring's cell range on one axis, clamped to the panel. Example with width 10: ring
            // 0 covers cells 4 to 5, ring 1 covers 3 to 6, and ring 4 covers 0 to 9. With an odd
            // width of 5, ring 0 covers cells 1 to 3.
            return std::pair{std::max(0, size / 2 - (ring + 1)), std::min(size, (size + 1) / 2 + ring + 1)};
        };
        const auto [x0, x1] = span(field.width);
        const auto [y0, y1] = span(field.height);
        diagram.region(QRect(origin + QPoint(x0 * ringCell, y0 * ringCell),
                             QSize((x1 - x0) * ringCell, (y1 - y0) * ringCell)),
                       field.rings[ring], false);
    }
    // The ring texts start 6 pixels right of the full-width ring block.
    const int textLeft = origin.x() + field.width * ringCell + 6;
    painter.setPen(Qt::black);
    for (int ring = 0; ring < ringCount; ++ring) {
        const FieldRegion& figures = field.rings[ring];
        const QString text = QCoreApplication::translate("kez::FieldDiagram", "%1: %2, %3 miss")
                                 .arg(ring)
                                 .arg(meanText(figures))
                                 .arg(figures.misses);
        // One 15-pixel text row per ring, starting with ring 0 at the top.
        painter.drawText(QRect(textLeft, ringPanel.top() + ring * 15, FieldDiagramWidth - textLeft - 2, 15),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return image;
}

} // namespace kez
