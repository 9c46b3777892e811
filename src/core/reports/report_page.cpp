/*
 * Paints the report pages as images: one test's analysis page and a client's progress page.
 * File-local helpers draw one-row text cells, text shrunk to fit its cell, outlined colour
 * swatches, tables with a heading row and captioned comment boxes. Each helper puts back the black
 * pen it changes. buildProgressReport turns a client's entries and the baseline change into the
 * summary and the three charts. renderProgressPage only lays those pictures and texts out at fixed
 * pixel positions, so it needs a report built that way.
 */
#include "reports/report_page.h"

#include "reports/chart_axes.h"
#include "reports/report_font.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

namespace kez {

namespace {

// The height of every text row; the table capacities, the panel's steps and the spacing of line
// lists all count in it.
constexpr int RowHeight = 16;
const QColor LineGrey(160, 160, 160);

void drawTextAt(QPainter& painter, int x, int y, const QString& text, int width = 400,
                Qt::Alignment align = Qt::AlignLeft) {
    // Each text sits vertically centred in a box one row high that starts at (x, y).
    painter.drawText(QRect(x, y, width, RowHeight), align | Qt::AlignVCenter, text);
}

// A cell's text in its width: a text too wide for it (a long test mode, a date with seconds) is
// written in a smaller size of the same font rather than cut.
void drawFittedText(QPainter& painter, int x, int y, const QString& text, int width) {
    const QFont font = painter.font();
    QFont fitted = font;
    // The loop measures with the painter's current font, which it replaces at each step, and it
    // stops at 8 px even if the text still does not fit. reportFont(8) is 11 px, so a table cell
    // shrinks by at most three steps.
    while (painter.fontMetrics().horizontalAdvance(text) > width && fitted.pixelSize() > 8) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
        painter.setFont(fitted);
    }
    drawTextAt(painter, x, y, text, width);
    // Puts back the caller's font, so the next cell starts again at full size.
    painter.setFont(font);
}

void drawSwatch(QPainter& painter, const QRect& rect, const QColor& colour) {
    painter.fillRect(rect, colour);
    painter.setPen(LineGrey);
    // The rectangle is shrunk by one pixel so that the one-pixel outline falls on the filled
    // area's edge pixels rather than past its right and bottom.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
}

// A table with a heading row; rows that do not fit end in a line saying how many are left out.
// `boldRows`, when given, says which rows stand out (the baseline's tests).
void drawTable(QPainter& painter, const QRect& area, const QStringList& headings, const QList<int>& widths,
               const std::vector<QStringList>& rows, const std::vector<bool>& boldRows = {}) {
    painter.setPen(LineGrey);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // The number of rows that fit below the heading row: the progress table's 560 px give 560 / 16
    // - 1 = 34.
    const int capacity = area.height() / RowHeight - 1;
    const auto drawRow = [&](int y, const QStringList& cells, bool bold) {
        painter.setFont(reportFont(8, bold));
        int x = area.left() + 3;
        for (int c = 0; c < headings.size(); ++c) {
            // Columns follow the headings, so widths needs at least as many entries. A short row
            // leaves its remaining cells blank, and 4 px of each width is kept as a gap.
            drawFittedText(painter, x, y, c < cells.size() ? cells[c] : QString(), widths[c] - 4);
            x += widths[c];
        }
    };
    drawRow(area.top(), headings, true);
    painter.setPen(LineGrey);
    painter.drawLine(area.left(), area.top() + RowHeight, area.right(), area.top() + RowHeight);
    painter.setPen(Qt::black);
    const int total = int(rows.size());
    // When the rows overflow, one row place goes to the count line: 200 rows in 34 places show 33
    // rows and end in "… 167 more".
    const int shown = total > capacity ? capacity - 1 : total;
    for (int r = 0; r < shown; ++r)
        drawRow(area.top() + RowHeight * (r + 1), rows[r], r < int(boldRows.size()) && boldRows[r]);
    if (shown < total) {
        // Across the whole table: the first column alone would cut the count ("… 194").
        painter.setFont(reportFont(8));
        drawTextAt(painter, area.left() + 3, area.top() + RowHeight * (shown + 1),
                   QCoreApplication::translate("kez::ReportPage", "… %1 more").arg(total - shown),
                   area.width() - 6);
    }
}

void drawCommentBox(QPainter& painter, const QRect& area, const QString& caption, const QString& text) {
    painter.setFont(reportFont(8, true));
    // The caption stands just above the box, one row plus 2 px higher than the box's top.
    drawTextAt(painter, area.left(), area.top() - RowHeight - 2, caption);
    painter.setPen(LineGrey);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.setFont(reportFont(8));
    // The text is inset 4 px left and right and 3 px top and bottom, and wraps at word boundaries.
    painter.drawText(area.adjusted(4, 3, -4, -3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

} // namespace

QImage renderAnalysisPage(const TestAnalysis& analysis, HeatStatistic statistic) {
    QImage page(AnalysisPageWidth, AnalysisPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    painter.setFont(reportFont(12, true));
    drawTextAt(painter, 10, 8, analysis.title, 860);

    // Data panel: headings, values and the colour swatches beside them.
    painter.setFont(reportFont(8));
    // The panel's rows start under the title and step down one row height each.
    int y = 40;
    for (const auto& [heading, value] : analysis.panel) {
        drawTextAt(painter, 10, y, heading, 76);
        // Up to the step list (x 236), or to the swatch where a value has one.
        const bool hasSwatch = heading == QLatin1String("Go Col") || heading == QLatin1String("NG Col") ||
                               heading.startsWith(QLatin1String("RGB "));
        // A value with a swatch ends at 90 + 108 = 198, before the swatch at x 200; other values
        // end at 90 + 142 = 232, before the step list.
        drawFittedText(painter, 90, y, value, hasSwatch ? 108 : 142);
        std::optional<QColor> swatch;
        if (heading == QLatin1String("Go Col"))
            swatch = analysis.swatches.go;
        else if (heading == QLatin1String("NG Col"))
            swatch = analysis.swatches.noGo;
        else if (heading.startsWith(QLatin1String("RGB ")))
            swatch = analysis.swatches.custom[QStringList{"G1", "G2", "N1", "N2"}.indexOf(heading.mid(4))];
        if (swatch)
            drawSwatch(painter, QRect(200, y + 2, 20, RowHeight - 4), *swatch);
        y += RowHeight;
    }
    // The box runs from 24 px under the last panel row down to y 640, the same bottom as the step
    // table (40 + 600).
    drawCommentBox(painter, QRect(10, y + 24, 215, 640 - y - 24), QStringLiteral("Comment:"),
                   analysis.comment);

    // The four column widths add up to the table's 210 px.
    drawTable(painter, QRect(236, 40, 210, 600), stepListHeadings(), {40, 60, 55, 55}, analysis.steps);

    // Heat map with its legend and the statistic shown.
    painter.setFont(reportFont(9, true));
    drawTextAt(painter, 460, 20, QCoreApplication::translate("kez::ReportPage", "Spatial Heat Map"));
    painter.drawImage(460, 40, analysis.heatImage);
    const QStringList legendCaptions{QStringLiteral("RT Min"), QString(), QString(), QString(),
                                     QStringLiteral("RT Max")};
    painter.setFont(reportFont(8));
    // The five legend swatches sit 40 px apart from y 48, and only the first and last carry a
    // caption. The last swatch ends at y 236, above the statistic's name at y 250.
    for (int i = 0; i < 5; ++i) {
        drawSwatch(painter, QRect(792, 48 + 40 * i, 28, 28), analysis.legend[i]);
        drawTextAt(painter, 826, 54 + 40 * i, legendCaptions[i], 70);
    }
    drawTextAt(painter, 792, 250, heatStatisticCaption(statistic), 100);

    // Reaction time against time, axis texts around it.
    painter.setFont(reportFont(9, true));
    drawTextAt(painter, 460, 312, QCoreApplication::translate("kez::ReportPage", "Reaction Time vs Time"));
    // The figures stand so that their charts keep the places they always had (x 500): their
    // axes with the numbers, and the RT Min / RT Max names, take the place of the bare captions.
    painter.drawImage(500 - ChartAxisLeft, 332 - ChartAxisTop, analysis.timeFigure);
    painter.setFont(reportFont(8));
    // Both texts start one pixel under the chart's bottom edge: "0" at its left end and "Total
    // Time" right-aligned to the chart's width.
    drawTextAt(painter, 500, 332 + ChartHeight + 1, QStringLiteral("0"), 30);
    drawTextAt(painter, 500, 332 + ChartHeight + 1,
               QCoreApplication::translate("kez::ReportPage", "Total Time"), ChartWidth, Qt::AlignRight);

    painter.setFont(reportFont(9, true));
    drawTextAt(painter, 460, 478,
               QCoreApplication::translate("kez::ReportPage", "Reaction Time Distribution (Consistency)"));
    painter.drawImage(500 - ChartAxisLeft, 498 - ChartAxisTop, analysis.distributionFigure);
    painter.setFont(reportFont(8));
    // These are right-aligned in a 38 px cell that ends at x 498, just left of the chart at x 500:
    // "C" on the chart's top row and "0" on its bottom row.
    drawTextAt(painter, 460, 498, QStringLiteral("C"), 38, Qt::AlignRight);
    drawTextAt(painter, 460, 498 + ChartHeight - RowHeight, QStringLiteral("0"), 38, Qt::AlignRight);

    // The visual field beside the heat map, in its colours.
    painter.setFont(reportFont(9, true));
    drawTextAt(painter, 910, 20, QCoreApplication::translate("kez::ReportPage", "Visual Field"));
    painter.drawImage(910, 40, analysis.fieldImage);
    painter.setFont(reportFont(8));
    // The field's lines begin 8 px under its picture, whatever the picture's height, and the
    // standing lines follow after another 8 px.
    int lineY = 40 + analysis.fieldImage.height() + 8;
    for (const QString& line : analysis.fieldLines) {
        drawTextAt(painter, 910, lineY, line, AnalysisPageWidth - 920);
        lineY += RowHeight;
    }
    lineY += 8;
    for (const QString& line : analysis.standingLines) {
        drawTextAt(painter, 910, lineY, line, AnalysisPageWidth - 920);
        lineY += RowHeight;
    }
    return page;
}

ProgressReport buildProgressReport(const QString& clientName, std::vector<ProgressEntry> entries,
                                   const QColor& chartColour, const QColor& waterfallColour,
                                   ProgressChange change) {
    ProgressReport report;
    report.clientName = clientName;
    // Entries and change are moved into the report before anything is computed, so the summary and
    // charts must read report.entries and report.change.band rather than the moved-from arguments.
    // report.comment is not set here.
    report.entries = std::move(entries);
    report.summary = summarizeProgress(report.entries);
    report.change = std::move(change);
    report.progression = renderProgression(report.entries, chartColour, report.change.band);
    report.waterfall = renderWaterfall(report.entries, waterfallColour);
    report.sideDifference = renderSideDifference(report.entries, chartColour);
    report.sideNote = sideDifferenceNote(report.entries);
    return report;
}

QImage renderProgressPage(const ProgressReport& report) {
    // The page is 1040 px wide: a table column at x 10 and a chart column at x 520, each about 500
    // px wide.
    QImage page(1040, ProgressPageHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    painter.setFont(reportFont(12, true));
    drawTextAt(
        painter, 10, 8,
        QCoreApplication::translate("kez::ReportPage", "Client Progress Report: %1").arg(report.clientName),
        1000);

    std::vector<QStringList> rows;
    std::vector<bool> baselineRows;
    rows.reserve(report.entries.size());
    const std::vector<qint64>& baseline = report.change.baselineTestIds;
    for (const ProgressEntry& entry : report.entries) {
        // A row is bold when its test id is among the baseline's test ids.
        baselineRows.push_back(std::find(baseline.begin(), baseline.end(), entry.testId) != baseline.end());
        rows.push_back({entry.show ? QStringLiteral("✓") : QString(), entry.dateTime,
                        QString::number(entry.batchId), QString::number(entry.testId),
                        modalityName(entry.mode), QString::number(entry.lightCount),
                        QString::number(entry.rtAve)});
    }
    // The seven column widths add up to 461 of the table's 481 px. The 560 px hold 34 rows, so a
    // client with more tests gets a count line.
    drawTable(painter, QRect(10, 40, 481, 560),
              {QStringLiteral("Show"), QStringLiteral("Date Time"), QStringLiteral("Batch"),
               QStringLiteral("TestID"), QStringLiteral("Modality"), QStringLiteral("Lights"),
               QStringLiteral("RtAve")},
              {39, 119, 40, 44, 119, 40, 60}, rows, baselineRows);
    drawCommentBox(painter, QRect(10, 630, 481, 90),
                   QCoreApplication::translate("kez::ReportPage", "Comment:"), report.comment);
    // The change section appears only when the change has lines.
    if (!report.change.lines.isEmpty()) {
        painter.setFont(reportFont(9, true));
        drawTextAt(painter, 10, ChangeTitleY,
                   QCoreApplication::translate("kez::ReportPage", "Change against the baseline"), 481);
        painter.setFont(reportFont(8));
        int lineY = ChangeTitleY + RowHeight + 2;
        for (const QString& line : report.change.lines) {
            drawTextAt(painter, 10, lineY, line, 481);
            lineY += RowHeight;
        }
    }

    const int x = 520;
    painter.setFont(reportFont(9, true));
    drawTextAt(painter, x, 20, QCoreApplication::translate("kez::ReportPage", "Test Result Progression"));
    painter.drawImage(x, 40, report.progression);
    painter.setFont(reportFont(8));
    // The axis name is right-aligned above the chart's right end, beside the left-aligned title.
    drawTextAt(painter, x, 24, QCoreApplication::translate("kez::ReportPage", "Average reaction time (ms)"),
               ProgressWidth, Qt::AlignRight);
    // "First" and "Last" mark the chart's two ends, one pixel under its bottom at 40 + 177 + 1 =
    // 218.
    drawTextAt(painter, x, 40 + ProgressHeight + 1, QCoreApplication::translate("kez::ReportPage", "First"),
               120);
    drawTextAt(painter, x, 40 + ProgressHeight + 1, QCoreApplication::translate("kez::ReportPage", "Last"),
               ProgressWidth, Qt::AlignRight);

    painter.setFont(reportFont(9, true));
    drawTextAt(painter, x, 248, QCoreApplication::translate("kez::ReportPage", "Reaction Time Distribution"));
    painter.drawImage(x, 268, report.waterfall);
    painter.setFont(reportFont(8));
    drawTextAt(painter, x + 12, 268 + 30, QCoreApplication::translate("kez::ReportPage", "Consistency"), 100);
    drawTextAt(painter, x + 4, 268 + 92, QCoreApplication::translate("kez::ReportPage", "First"), 120);
    drawTextAt(painter, x + 200, 268 + WaterfallHeight - RowHeight,
               QCoreApplication::translate("kez::ReportPage", "Last"), 200);

    painter.setFont(reportFont(9, true));
    drawTextAt(painter, x, 572, QCoreApplication::translate("kez::ReportPage", "Progress Summary"));
    painter.setPen(LineGrey);
    painter.drawRect(x, 590, ProgressWidth - 1, 70);
    painter.setPen(Qt::black);
    painter.setFont(reportFont(9));
    drawTextAt(painter, x + 10, 598, report.summary.first, 480);
    drawTextAt(painter, x + 10, 618, report.summary.last, 480);
    drawTextAt(painter, x + 10, 638, report.summary.progress, 480);

    painter.setFont(reportFont(9, true));
    drawTextAt(painter, x, SideDifferenceTitleY,
               QCoreApplication::translate("kez::ReportPage", "Left - right (ms)"));
    painter.setFont(reportFont(8));
    // A null side picture means the ticked tests do not share one protocol, so the reason text
    // stands in its place; the note is empty whenever the picture is drawn.
    if (report.sideDifference.isNull())
        drawTextAt(painter, x, SideDifferenceTitleY + 20, report.sideNote, ProgressWidth);
    else
        painter.drawImage(x, SideDifferenceTitleY + 20, report.sideDifference);
    return page;
}

} // namespace kez
