/*
 * Reads and writes the settings lines that a protocol file's description lines may carry, such as
 * "name: ...", "mode: 3" or "go: 1 0 0". readProtocolFileHeader sorts each line into a name,
 * description text, a setting or free text. Any line it cannot use as a setting stays in the
 * description, with a note of why. applyTo then copies only the settings found onto stored
 * parameters, and unreadSettingNotes turns the noted lines into messages. protocolFileHeaderLines
 * writes the same forms back, so a design written with them reads back with its name, description
 * and settings.
 */
#include "protocol_file_header.h"

#include "protocols/protocol_design.h"
#include "protocols/protocol_file_text.h"
#include "settings/panel_type.h"

#include <QCoreApplication>

namespace kez {

namespace {

// Accepts the value only when the whole text is a number within low..high inclusive; the range is
// checked on the 64-bit value before it is narrowed to int.
std::optional<int> numberIn(const QString& text, qint64 low, qint64 high) {
    const auto value = wholeNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

// A colour value is any number in the 32-bit signed range and is kept as qint64; values outside it
// make the whole go/nogo line unusable.
std::optional<qint64> colourValue(const QString& text) {
    const auto value = wholeNumber(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return value;
}

// The panel as the refusal names it, in the interface's language.
QString shownPanelName(int panelType) {
    // Panel types without a wording here fall back to panelTypeName.
    switch (panelType) {
    case PanelType80:
        return QCoreApplication::translate("kez::ProtocolFileHeader", "80-light");
    case PanelType32Portrait:
        return QCoreApplication::translate("kez::ProtocolFileHeader", "upright 32-light");
    case PanelType32Landscape:
        return QCoreApplication::translate("kez::ProtocolFileHeader", "landscape 32-light");
    }
    return panelTypeName(panelType);
}

} // namespace

// Only settings the file gave overwrite p, and every unset field keeps p's value, so a file with
// only "mode: 2" changes the mode alone. The panel type is never copied here.
void ProtocolFileHeader::applyTo(ProtocolParameters& p) const {
    auto take = [](auto& target, const auto& value) {
        if (value)
            target = *value;
    };
    take(p.mode, mode);
    take(p.interval, interval);
    take(p.randomMin, randomMin);
    take(p.randomMax, randomMax);
    take(p.intensity, intensity);
    take(p.goColour, goColour);
    take(p.goCustom1, goCustom1);
    take(p.goCustom2, goCustom2);
    take(p.noGoColour, noGoColour);
    take(p.noGoCustom1, noGoCustom1);
    take(p.noGoCustom2, noGoCustom2);
    take(p.adjacencyX, adjacencyX);
    take(p.adjacencyY, adjacencyY);
}

ProtocolFileHeader readProtocolFileHeader(const QStringList& lines) {
    ProtocolFileHeader header;
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        // The key is the trimmed text before the first colon and is matched case-sensitively. A
        // line with no colon, or one that starts with a colon, has no key and falls to the
        // free-text branch.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString key = colon > 0 ? line.left(colon).trimmed() : QString();
        const QString value = colon > 0 ? line.mid(colon + 1).trimmed() : QString();
        // Runs of blanks are skipped, so "go: 1  0 0" still gives three words.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only the one blank after the colon belongs to the form; the rest is the text as typed.
        const QString text =
            line.mid(colon + 1).startsWith(QLatin1Char(' ')) ? line.mid(colon + 2) : line.mid(colon + 1);
        // Each setting is taken only when its whole value can be used; otherwise the line is
        // free text (another program's note may well begin "mode:") and says why.
        QString unusable;
        // A later name line replaces an earlier one; nameLine keeps its file line so that a length
        // refusal points at that line.
        if (key == QLatin1String("name")) {
            header.name = text;
            header.nameLine = index + 2;
        } else if (key == QLatin1String("description")) {
            // "description: " with nothing after it gives an empty text, so an empty description
            // line survives writing and reading back.
            header.description.append(text);
        } else if (key == QLatin1String("panel")) {
            if (const auto panel = numberIn(value, 0, 2))
                header.panelType = panel;
            else
                unusable =
                    QCoreApplication::translate("kez::ProtocolFileHeader", "a panel type is 0, 1 or 2");
        } else if (key == QLatin1String("mode")) {
            if (const auto mode = numberIn(value, 0, 7))
                header.mode = mode;
            else
                unusable = QCoreApplication::translate("kez::ProtocolFileHeader", "a mode is 0..7");
        } else if (key == QLatin1String("interval")) {
            if (const auto interval = numberIn(value, 100, 9990))
                header.interval = interval;
            else
                unusable =
                    QCoreApplication::translate("kez::ProtocolFileHeader", "an interval is 100..9990 ms");
        } else if (key == QLatin1String("random")) {
            // "500-200" fails the low-not-above-high check and "200-500-700" fails the two-part
            // check, so a range is taken whole or not at all.
            const QStringList range = value.split(QLatin1Char('-'));
            const auto low = numberIn(range.value(0), 100, 9990);
            const auto high = numberIn(range.value(1), 100, 9990);
            if (range.size() == 2 && low && high && *low <= *high)
                header.randomMin = low, header.randomMax = high;
            else
                unusable = QCoreApplication::translate(
                    "kez::ProtocolFileHeader",
                    "a random range is MIN-MAX, each 100..9990 ms, MIN not above MAX");
        } else if (key == QLatin1String("intensity")) {
            if (const auto intensity = numberIn(value, 1, 10))
                header.intensity = intensity;
            else
                unusable = QCoreApplication::translate("kez::ProtocolFileHeader", "an intensity is 1..10");
        } else if (key == QLatin1String("go") || key == QLatin1String("nogo")) {
            const auto code = numberIn(words.value(0), 0, 4);
            const auto custom1 = colourValue(words.value(1));
            const auto custom2 = colourValue(words.value(2));
            // Exactly three words are needed, so a fourth word also makes the line unusable and
            // leaves the earlier colour settings as they were.
            if (words.size() != 3 || !code || !custom1 || !custom2)
                unusable = QCoreApplication::translate("kez::ProtocolFileHeader",
                                                       "a colour is a code 0..4 and two colour values");
            else if (key == QLatin1String("go"))
                header.goColour = code, header.goCustom1 = custom1, header.goCustom2 = custom2;
            else
                header.noGoColour = code, header.noGoCustom1 = custom1, header.noGoCustom2 = custom2;
        } else if (key == QLatin1String("adjacency")) {
            const auto x = numberIn(words.value(0), -2, 2);
            const auto y = numberIn(words.value(1), -2, 2);
            if (words.size() == 2 && x && y)
                header.adjacencyX = x, header.adjacencyY = y;
            else
                unusable =
                    QCoreApplication::translate("kez::ProtocolFileHeader", "an adjacency is X Y, each -2..2");
        } else {
            // Lines with no known key go to the description untrimmed, exactly as typed.
            header.description.append(line);
        }
        // A setting line that could not be used lands both in the description and in unreadLines;
        // a line taken as a setting lands in neither.
        if (!unusable.isEmpty()) {
            header.description.append(line);
            header.unreadLines.append(UnreadSettingLine{index + 2, line, unusable});
        }
    }
    return header;
}

QStringList unreadSettingNotes(const ProtocolFileHeader& header, const QString& fileName) {
    QStringList notes;
    // One note per unread line, in file order.
    for (const UnreadSettingLine& unread : header.unreadLines)
        notes.append(
            QCoreApplication::translate("kez::ProtocolFileHeader",
                                        "%1, line %2: '%3' was not read as a setting (%4); it "
                                        "stays in the description.")
                .arg(fileName, QString::number(unread.line), quotedFileText(unread.text, 60), unread.reason));
    return notes;
}

QString otherPanelRefusal(const QString& fileName, int filePanelType, int designPanelType) {
    return QCoreApplication::translate("kez::ProtocolFileHeader",
                                       "%1 is a protocol for the %2 panel; this design bench lays out the %3 "
                                       "panel, on which its steps would name other lights. Nothing was "
                                       "imported: import the file on a bench with the %2 panel.")
        .arg(fileName, shownPanelName(filePanelType), shownPanelName(designPanelType));
}

// Each line written matches one branch of readProtocolFileHeader, and the single blank after each
// colon is the one the reader drops, so the values read back unchanged.
QStringList protocolFileHeaderLines(const DesignedProtocol& p) {
    QStringList lines;
    lines.append(QStringLiteral("name: ") + p.name);
    lines.append(QStringLiteral("panel: %1").arg(p.panelType));
    // Without this check an empty description would split into one empty piece and write
    // "description: ", which reads back as one empty description line.
    if (!p.description.isEmpty()) {
        // The description is split on LF and a trailing CR is removed, so CR LF and LF
        // descriptions write the same lines.
        for (QString line : p.description.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            lines.append(QStringLiteral("description: ") + line);
        }
    }
    lines.append(QStringLiteral("mode: %1").arg(p.mode));
    lines.append(QStringLiteral("interval: %1").arg(p.interval));
    lines.append(QStringLiteral("random: %1-%2").arg(p.randomMin).arg(p.randomMax));
    lines.append(QStringLiteral("intensity: %1").arg(p.intensity));
    lines.append(QStringLiteral("go: %1 %2 %3").arg(p.goColour).arg(p.goCustom1).arg(p.goCustom2));
    lines.append(QStringLiteral("nogo: %1 %2 %3").arg(p.noGoColour).arg(p.noGoCustom1).arg(p.noGoCustom2));
    lines.append(QStringLiteral("adjacency: %1 %2").arg(p.adjacencyX).arg(p.adjacencyY));
    return lines;
}

} // namespace kez
