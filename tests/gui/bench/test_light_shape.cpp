/*
 * Tests LightShape's painting and press signal. Each paint test renders the widget onto an image
 * prefilled with colour (1, 2, 3), then reads single pixels or counts exact matches of one colour.
 * A pattern or outline is judged by comparing its counts with a plain render of the same shape.
 */
#include "bench/light_shape.h"
#include "test_main.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

using namespace kez;

namespace {

// Renders the shape over a known background colour.
QImage render(LightShape& shape) {
    QImage image(shape.size(), QImage::Format_ARGB32);
    // This colour marks pixels the shape left unpainted, so they stay apart from any fill.
    image.fill(QColor(1, 2, 3));
    shape.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Only exact matches count, so blended edge pixels add nothing.
int countPixels(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

} // namespace

class TestLightShape : public QObject {
    Q_OBJECT

private slots:
    void aLightIsACircleInsideItsTallBox() {
        // Lights are 24 x 32 boxes 30 pixels apart: only a centred circle keeps neighbours apart.
        LightShape light;
        light.resize(24, 32);
        light.setFillColour(Qt::red);
        const QImage image = render(light);
        QCOMPARE(image.pixelColor(12, 16), QColor(Qt::red));
        // In a 24 x 32 box a centred circle spans y 4 to 28, so y 2 and y 29 stay background.
        QCOMPARE(image.pixelColor(12, 2), QColor(1, 2, 3));
        QCOMPARE(image.pixelColor(12, 29), QColor(1, 2, 3));

        LightShape swatch(nullptr, LightShape::Form::Rectangle);
        swatch.resize(20, 16);
        swatch.setFillColour(Qt::blue);
        // Pixel (2, 2) is a corner that a circle would leave unpainted.
        QCOMPARE(render(swatch).pixelColor(2, 2), QColor(Qt::blue));
    }

    void noGoPatternCrossesTheFillAndKeepsItsColour() {
        LightShape light;
        light.resize(40, 40);
        light.setFillColour(QColor(0, 255, 255));
        const int plainBlack = countPixels(render(light), Qt::black);
        light.setPattern(LightShape::Pattern::DiagonalCross);
        const QImage crossed = render(light);
        // The cross must add over 40 black pixels, yet over 200 pixels keep the fill.
        QVERIFY(countPixels(crossed, Qt::black) > plainBlack + 40);
        QVERIFY(countPixels(crossed, QColor(0, 255, 255)) > 200);
    }

    void dottedOutlineLeavesGapsInTheRing() {
        LightShape light;
        light.resize(40, 40);
        light.setFillColour(Qt::white);
        const int solid = countPixels(render(light), Qt::white);
        light.setOutline(LightShape::Outline::Dotted);
        // The ring's gaps show white that a solid outline covers.
        QVERIFY(countPixels(render(light), Qt::white) > solid);
    }

    void aPressReportsTheShapeAndButton() {
        LightShape light;
        light.resize(24, 32);
        QSignalSpy pressed(&light, &LightShape::mousePressed);
        QTest::mousePress(&light, Qt::RightButton, {}, QPoint(12, 16));
        QCOMPARE(pressed.size(), 1);
        // The signal's first argument is the sender and the second is the button.
        QCOMPARE(pressed[0][0].value<LightShape*>(), &light);
        QCOMPARE(pressed[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    }
};

KEZ_TEST_MAIN(TestLightShape)
#include "test_light_shape.moc"
