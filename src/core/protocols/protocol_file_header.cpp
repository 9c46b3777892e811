#include "protocol_file_header.h"

#include "protocols/protocol_design.h"

namespace kez {

namespace {

std::optional<qint64> number(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> numberIn(const QString& text, qint64 low, qint64 high) {
    const auto value = number(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return int(*value);
}

std::optional<qint64> colourValue(const QString& text) {
    const auto value = number(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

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

std::optional<ProtocolFileHeader> readProtocolFileHeader(const QStringList& lines, QString* error) {
    ProtocolFileHeader header;
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString key = colon > 0 ? line.left(colon).trimmed() : QString();
        const QString value = colon > 0 ? line.mid(colon + 1).trimmed() : QString();
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only the one blank after the colon belongs to the form; the rest is the text as typed.
        const QString text =
            line.mid(colon + 1).startsWith(QLatin1Char(' ')) ? line.mid(colon + 2) : line.mid(colon + 1);
        bool valid = true;
        if (key == QLatin1String("name")) {
            header.name = text;
        } else if (key == QLatin1String("description")) {
            header.description.append(text);
        } else if (key == QLatin1String("panel")) {
            header.panelType = numberIn(value, 0, 2);
            valid = header.panelType.has_value();
        } else if (key == QLatin1String("mode")) {
            header.mode = numberIn(value, 0, 7);
            valid = header.mode.has_value();
        } else if (key == QLatin1String("interval")) {
            header.interval = numberIn(value, 100, 9990);
            valid = header.interval.has_value();
        } else if (key == QLatin1String("random")) {
            const QStringList range = value.split(QLatin1Char('-'));
            header.randomMin = numberIn(range.value(0), 100, 9990);
            header.randomMax = numberIn(range.value(1), 100, 9990);
            valid = range.size() == 2 && header.randomMin && header.randomMax;
        } else if (key == QLatin1String("intensity")) {
            header.intensity = numberIn(value, 1, 10);
            valid = header.intensity.has_value();
        } else if (key == QLatin1String("go") || key == QLatin1String("nogo")) {
            const auto code = numberIn(words.value(0), 0, 4);
            const auto custom1 = colourValue(words.value(1));
            const auto custom2 = colourValue(words.value(2));
            valid = words.size() == 3 && code && custom1 && custom2;
            if (key == QLatin1String("go")) {
                header.goColour = code, header.goCustom1 = custom1, header.goCustom2 = custom2;
            } else {
                header.noGoColour = code, header.noGoCustom1 = custom1, header.noGoCustom2 = custom2;
            }
        } else if (key == QLatin1String("adjacency")) {
            header.adjacencyX = numberIn(words.value(0), -2, 2);
            header.adjacencyY = numberIn(words.value(1), -2, 2);
            valid = words.size() == 2 && header.adjacencyX && header.adjacencyY;
        } else {
            header.description.append(line);
        }
        if (!valid) {
            if (error)
                *error = QStringLiteral("line %1: '%2' is not a valid %3 setting.")
                             .arg(index + 2)
                             .arg(line.left(60), key);
            return std::nullopt;
        }
    }
    return header;
}

QStringList protocolFileHeaderLines(const DesignedProtocol& p) {
    QStringList lines;
    lines.append(QStringLiteral("name: ") + p.name);
    lines.append(QStringLiteral("panel: %1").arg(p.panelType));
    if (!p.description.isEmpty()) {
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
