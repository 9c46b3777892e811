/*
 * Parses the text form of built-in protocols. Each protocol is a block opened by "protocol <id>",
 * made of "field: value" lines and closed by "end"; blank lines and '#' lines are skipped.
 * parseBuiltInProtocols walks the lines as a two-state machine (outside or inside a block) and
 * hands each field to BlockReader. BlockReader converts the value into the current BuiltInProtocol
 * and, at "end", checks that all twelve fields were given and that every value is in range. The
 * first error stops the parse, writes "source:line: reason" if an error pointer was given, and
 * returns no list.
 */
#include "builtin_protocols.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kez {

// Panel type 80 allows q 1..4 and l 1..20, and both 32 types allow q 1..2 and l 1..16. Any other
// panel type has no lights, so every step fails for it.
bool isLightOnPanel(int panelType, int q, int l) {
    switch (panelType) {
    case PanelType80:
        return q >= 1 && q <= 4 && l >= 1 && l <= 20;
    case PanelType32Portrait:
    case PanelType32Landscape:
        return q >= 1 && q <= 2 && l >= 1 && l <= 16;
    default:
        return false;
    }
}

namespace {

// The bench's interval spin boxes run from 100 to 9990 ms in steps of 10.
bool isBenchInterval(int ms) {
    // 100 and 9990 pass; 105 fails the step of 10, and 10000 fails the range.
    return ms >= 100 && ms <= 9990 && ms % 10 == 0;
}

// Holds the source name and the error pointer so that every failure message carries them. fail
// always returns false, so callers can return its result directly.
class BlockReader {
public:
    BlockReader(const QString& source, QString* error) : m_source(source), m_error(error) {}

    bool fail(int line, const QString& what) {
        if (m_error)
            *m_error = QStringLiteral("%1:%2: %3").arg(m_source).arg(line).arg(what);
        return false;
    }

    // Blanks around the number are trimmed first. Text that is not a whole int, such as "1.5" or
    // "", gives no value.
    static std::optional<int> integer(const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }

    // "#RRGGBB" to the stored colour value.
    static std::optional<int> colour(const QString& text) {
        static const QRegularExpression pattern(
            QStringLiteral("^#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$"));
        // The pattern needs exactly six hex digits after '#', in either case, so "#fff" and
        // "ff0000" are rejected.
        const auto match = pattern.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        // Each captured pair is already known to be hex, so the conversions need no ok flag.
        return colourValue(match.captured(1).toInt(nullptr, 16), match.captured(2).toInt(nullptr, 16),
                           match.captured(3).toInt(nullptr, 16));
    }

    // "Q,L" or "NQ,L".
    static std::optional<ProtocolStep> step(QString text) {
        ProtocolStep parsed;
        // Only a leading 'N' marks a no-go step. "N2,5" gives q 2 and l 5 with noGo set, while
        // "2,5,1" fails the two-part check.
        if (text.startsWith(QLatin1Char('N'))) {
            parsed.noGo = true;
            text.remove(0, 1);
        }
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() != 2)
            return std::nullopt;
        const auto q = integer(parts[0]);
        const auto l = integer(parts[1]);
        if (!q || !l)
            return std::nullopt;
        parsed.q = *q;
        parsed.l = *l;
        return parsed;
    }

    bool field(int line, const QString& key, const QString& value, BuiltInProtocol& p) {
        // The value is split on spaces for the multi-word fields. The single-number fields read
        // the whole value instead, so "4 5" fails there.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // one writes its target only when the value parses; otherwise it reports both the key and
        // the value.
        auto one = [&](int& target) {
            const auto v = integer(value);
            if (!v)
                return fail(line, QStringLiteral("'%1' needs a whole number, not '%2'").arg(key, value));
            target = *v;
            return true;
        };
        if (key == QLatin1String("panel"))
            return one(p.panelType);
        if (key == QLatin1String("name")) {
            p.name = value;
            return true;
        }
        if (key == QLatin1String("mode"))
            return one(p.mode);
        if (key == QLatin1String("comment")) {
            p.comment = value;
            return true;
        }
        if (key == QLatin1String("preset")) {
            int preset = 0;
            if (!one(preset))
                return false;
            // Any non-zero number counts as true.
            p.preset = preset != 0;
            return true;
        }
        if (key == QLatin1String("interval"))
            return one(p.interval);
        if (key == QLatin1String("intensity"))
            return one(p.intensity);
        if (key == QLatin1String("random")) {
            // Splitting on '-' means a negative bound gives more than two parts and fails;
            // "200-800" gives 200 and 800. Order and step are checked later, in check.
            const QStringList range = value.split(QLatin1Char('-'));
            const auto low = integer(range.value(0));
            const auto high = integer(range.value(1));
            if (range.size() != 2 || !low || !high)
                return fail(line, QStringLiteral("'random' needs MIN-MAX in ms, not '%1'").arg(value));
            p.randomMin = *low;
            p.randomMax = *high;
            return true;
        }
        // go and nogo share one format: a colour code followed by two custom colours, with exactly
        // three words required.
        if (key == QLatin1String("go") || key == QLatin1String("nogo")) {
            const auto code = integer(words.value(0));
            const auto custom1 = colour(words.value(1));
            const auto custom2 = colour(words.value(2));
            if (words.size() != 3 || !code || !custom1 || !custom2)
                return fail(line, QStringLiteral("'%1' needs a colour code and two #RRGGBB colours, not '%2'")
                                      .arg(key, value));
            if (key == QLatin1String("go")) {
                p.goColour = *code;
                p.goCustom1 = *custom1;
                p.goCustom2 = *custom2;
            } else {
                p.noGoColour = *code;
                p.noGoCustom1 = *custom1;
                p.noGoCustom2 = *custom2;
            }
            return true;
        }
        if (key == QLatin1String("adjacency")) {
            const auto x = integer(words.value(0));
            const auto y = integer(words.value(1));
            if (words.size() != 2 || !x || !y)
                return fail(line, QStringLiteral("'adjacency' needs two offsets, not '%1'").arg(value));
            p.adjacencyX = *x;
            p.adjacencyY = *y;
            return true;
        }
        // Each word is one step, appended in order. Because the caller allows steps more than
        // once, several steps lines add to the same list.
        if (key == QLatin1String("steps")) {
            for (const QString& word : words) {
                const auto s = step(word);
                if (!s)
                    return fail(line, QStringLiteral("'%1' is not a step (Q,L or NQ,L)").arg(word));
                p.steps.append(*s);
            }
            return true;
        }
        // Keys are matched case-sensitively, so "Panel" is an unknown field.
        return fail(line, QStringLiteral("unknown field '%1'").arg(key));
    }

    // Runs at "end". It first checks that every required key was seen, then checks the values in a
    // fixed order, so the message names the first problem found.
    bool check(int line, const BuiltInProtocol& p, const QSet<QString>& seen) {
        static const QStringList required = {
            QStringLiteral("panel"),  QStringLiteral("name"),      QStringLiteral("mode"),
            QStringLiteral("preset"), QStringLiteral("comment"),   QStringLiteral("interval"),
            QStringLiteral("random"), QStringLiteral("intensity"), QStringLiteral("go"),
            QStringLiteral("nogo"),   QStringLiteral("adjacency"), QStringLiteral("steps")};
        for (const QString& key : required)
            if (!seen.contains(key))
                return fail(line, QStringLiteral("protocol %1 has no '%2'").arg(p.id).arg(key));
        const QString which = QStringLiteral("protocol %1: ").arg(p.id);
        if (p.panelType < PanelType80 || p.panelType > PanelType32Landscape)
            return fail(line, which + QStringLiteral("panel type must be 0, 1 or 2"));
        if (p.name.isEmpty())
            return fail(line, which + QStringLiteral("the name is empty"));
        if (p.mode < 0 || p.mode > 7)
            return fail(line, which + QStringLiteral("mode must be 0..7"));
        if (!isBenchInterval(p.interval) || !isBenchInterval(p.randomMin) || !isBenchInterval(p.randomMax))
            return fail(line, which + QStringLiteral("intervals must be 100..9990 ms in steps of 10"));
        if (p.randomMin >= p.randomMax)
            return fail(line, which + QStringLiteral("the random range must run from low to high"));
        if (p.intensity < 1 || p.intensity > 10)
            return fail(line, which + QStringLiteral("intensity must be 1..10"));
        if (p.goColour < 0 || p.goColour > 4 || p.noGoColour < 0 || p.noGoColour > 4)
            return fail(line, which + QStringLiteral("colour codes must be 0..4"));
        // Go and no-go may not use the same code when it is 0..2; codes 3 and 4 may be shared.
        if (p.goColour <= 2 && p.goColour == p.noGoColour)
            return fail(line, which + QStringLiteral("go and no-go may not be the same basic colour"));
        if (p.adjacencyX < -2 || p.adjacencyX > 2 || p.adjacencyY < -2 || p.adjacencyY > 2)
            return fail(line, which + QStringLiteral("adjacency offsets must be -2..2"));
        // Only modes 6 and 7 accept no-go steps, and every step must lie on the chosen panel.
        const bool goNoGoMode = p.mode == 6 || p.mode == 7;
        for (const ProtocolStep& s : p.steps) {
            if (!isLightOnPanel(p.panelType, s.q, s.l))
                return fail(line, which + QStringLiteral("light %1,%2 is not on panel type %3")
                                              .arg(s.q)
                                              .arg(s.l)
                                              .arg(p.panelType));
            if (s.noGo && !goNoGoMode)
                return fail(line,
                            which +
                                QStringLiteral("no-go step %1,%2 outside a go/no-go mode").arg(s.q).arg(s.l));
        }
        // Tested after the loop: an empty list passes the loop and fails here.
        if (p.steps.isEmpty())
            return fail(line, which + QStringLiteral("no steps"));
        return true;
    }

private:
    QString m_source;
    QString* m_error;
};

} // namespace

std::optional<QList<BuiltInProtocol>> parseBuiltInProtocols(const QString& text, const QString& source,
                                                            QString* error) {
    BlockReader reader(source, error);
    QList<BuiltInProtocol> protocols;
    QSet<int> ids;
    // current is set only while inside a block. seen holds that block's keys and is cleared at
    // each new header.
    std::optional<BuiltInProtocol> current;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        const QString line = lines[index].trimmed();
        // Lines are trimmed first, so indented fields and indented '#' lines are accepted.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (!current) {
            // \d+ accepts only digits, so an id is never negative. Zero and a repeated id are
            // refused, and a digit string too long for int converts to 0 and is refused too.
            static const QRegularExpression head(QStringLiteral("^protocol\\s+(\\d+)$"));
            const auto match = head.match(line);
            if (!match.hasMatch()) {
                reader.fail(lineNumber, QStringLiteral("expected 'protocol <id>', found '%1'").arg(line));
                return std::nullopt;
            }
            current.emplace();
            current->id = match.captured(1).toInt();
            if (current->id <= 0 || ids.contains(current->id)) {
                reader.fail(lineNumber,
                            QStringLiteral("protocol id %1 is not positive or used twice").arg(current->id));
                return std::nullopt;
            }
            ids.insert(current->id);
            seen.clear();
            continue;
        }
        // "end" is recognised only inside a block; outside one it fails the header match.
        if (line == QLatin1String("end")) {
            if (!reader.check(lineNumber, *current, seen))
                return std::nullopt;
            protocols.append(*current);
            current.reset();
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A colon position of -1 means no colon and 0 means an empty key; both are refused.
        if (colon <= 0) {
            reader.fail(lineNumber, QStringLiteral("expected 'field: value', found '%1'").arg(line));
            return std::nullopt;
        }
        const QString key = line.left(colon).trimmed();
        // Every key except steps may appear only once per block. The key is recorded before field
        // runs, and field refuses unknown keys.
        if (seen.contains(key) && key != QLatin1String("steps")) {
            reader.fail(lineNumber, QStringLiteral("'%1' given twice").arg(key));
            return std::nullopt;
        }
        seen.insert(key);
        // The value is everything after the first colon, trimmed, so a name or comment may itself
        // contain colons.
        if (!reader.field(lineNumber, key, line.mid(colon + 1).trimmed(), *current))
            return std::nullopt;
    }
    // A block still open when the text ends is reported at the last line number.
    if (current) {
        reader.fail(int(lines.size()), QStringLiteral("protocol %1 has no 'end'").arg(current->id));
        return std::nullopt;
    }
    return protocols;
}

} // namespace kez
