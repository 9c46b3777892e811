/*
 * Writes the visual-field findings as sentences. LineWriter takes each sentence from one of three
 * SideSentences tables, translates it or keeps the English source, and fills in the rounded
 * figures. fieldLines walks the VisualField in a fixed order: left-right, upper-lower, one
 * singular note, the two miss lines, the ring trend and the reach note.
 */
#include "insights/field_lines.h"

#include <QCoreApplication>
#include <cmath>

namespace kez {

namespace {

// This must equal the context given to every QT_TRANSLATE_NOOP below. Those macros only mark
// strings for extraction, and text() looks the strings up under this name at run time.
constexpr const char* Context = "kez::FieldDiagram";

// Whole sentences per side and verdict: the side's place in the sentence differs between
// languages. Indexed [first half slower, second half slower].
struct SideSentences {
    const char* clear[2];
    const char* possible[2];
    const char* figure; // no verdict: the signed difference
    const char* tooFew; // a half with fewer than 8 hits
    const char* moreMisses[2];
};

// In each pair, index 0 is the sentence for the first-named side (left, upper, edge) being slower,
// that is, for a positive estimate.
const SideSentences LeftRight{
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "left slower by %1 ms (97.5% %2 to %3): clear"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "right slower by %1 ms (97.5% %2 to %3): clear")},
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly left slower by %1 ms (97.5% %2 to %3)"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly right slower by %1 ms (97.5% %2 to %3)")},
    QT_TRANSLATE_NOOP("kez::FieldDiagram", "left - right %1 ms (97.5% %2 to %3)"),
    QT_TRANSLATE_NOOP("kez::FieldDiagram", "left - right: too few hits (%1 left, %2 right; %3 each needed)"),
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "more misses on the left (%1 of %2 against %3 of %4, p %5)"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "more misses on the right (%1 of %2 against %3 of %4, p %5)")},
};

const SideSentences UpperLower{
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "upper slower by %1 ms (97.5% %2 to %3): clear"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "lower slower by %1 ms (97.5% %2 to %3): clear")},
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly upper slower by %1 ms (97.5% %2 to %3)"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly lower slower by %1 ms (97.5% %2 to %3)")},
    QT_TRANSLATE_NOOP("kez::FieldDiagram", "upper - lower %1 ms (97.5% %2 to %3)"),
    QT_TRANSLATE_NOOP("kez::FieldDiagram",
                      "upper - lower: too few hits (%1 upper, %2 lower; %3 each needed)"),
    {QT_TRANSLATE_NOOP("kez::FieldDiagram",
                       "more misses in the upper half (%1 of %2 against %3 of %4, p %5)"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram",
                       "more misses in the lower half (%1 of %2 against %3 of %4, p %5)")},
};

const SideSentences CentreEdge{
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "edge slower than centre by %1 ms (95% %2 to %3): clear"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "centre slower than edge by %1 ms (95% %2 to %3): clear")},
    {QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly edge slower than centre by %1 ms (95% %2 to %3)"),
     QT_TRANSLATE_NOOP("kez::FieldDiagram", "possibly centre slower than edge by %1 ms (95% %2 to %3)")},
    QT_TRANSLATE_NOOP("kez::FieldDiagram", "edge - centre %1 ms (95% %2 to %3)"),
    QT_TRANSLATE_NOOP("kez::FieldDiagram", "ring trend: needs %1 rings with 2 hits each (%2 here)"),
    {nullptr, nullptr},
};

class LineWriter {
public:
    explicit LineWriter(FieldLanguage language) : m_language(language) {}

    // English returns the source as it is, bypassing any installed translator. Interface goes
    // through translate(), which gives back the source when no translation exists.
    QString text(const char* source) const {
        return m_language == FieldLanguage::English ? QString::fromLatin1(source)
                                                    : QCoreApplication::translate(Context, source);
    }

    // The difference as its verdict says it: the slower side named with its interval turned
    // that way, or the bare signed figure without a verdict.
    QString difference(const SideSentences& sentences, const FieldEstimate& estimate,
                       const std::optional<FieldVerdict>& verdict) const {
        const FieldInterval& interval = estimate.interval;
        if (!verdict || *verdict == FieldVerdict::None)
            return text(sentences.figure).arg(ms(estimate.ms), ms(interval.low), ms(interval.high));
        // A positive estimate names the first side. Otherwise the figure is negated and the
        // interval ends are swapped, so -40 with -70 to -10 reads "right slower by 40 ms (97.5% 10
        // to 70)".
        const bool firstSlower = estimate.ms > 0;
        const char* sentence =
            (*verdict == FieldVerdict::Clear ? sentences.clear : sentences.possible)[firstSlower ? 0 : 1];
        return firstSlower ? text(sentence).arg(ms(estimate.ms), ms(interval.low), ms(interval.high))
                           : text(sentence).arg(ms(-estimate.ms), ms(-interval.high), ms(-interval.low));
    }

    QString misses(const SideSentences& sentences, const FieldMisses& misses, const FieldRegion& first,
                   const FieldRegion& second) const {
        // The side with more misses is always named first in the sentence. misses.p is
        // dereferenced, so it must be set whenever the result is marked.
        const FieldRegion& more = misses.firstHasMore ? first : second;
        const FieldRegion& fewer = misses.firstHasMore ? second : first;
        return text(sentences.moreMisses[misses.firstHasMore ? 0 : 1])
            .arg(more.misses)
            .arg(more.steps)
            .arg(fewer.misses)
            .arg(fewer.steps)
            .arg(fieldPText(*misses.p));
    }

private:
    // std::lround goes half away from zero: 84.5 prints 85, -0.5 prints -1 and -0.4 prints 0.
    static QString ms(double value) { return QString::number(std::lround(value)); }

    FieldLanguage m_language;
};

} // namespace

QString fieldPText(double p) {
    if (p < 0.001)
        return QStringLiteral("< 0.001");
    // The 'g' format with precision 2 keeps two significant digits, so 0.0314 reads "= 0.031" and
    // 0.5 reads "= 0.5".
    return QStringLiteral("= ") + QString::number(p, 'g', 2);
}

QStringList fieldLines(const VisualField& field, FieldLanguage language) {
    const LineWriter writer(language);
    QStringList lines;
    const auto side = [&](const SideSentences& sentences, const FieldDifference& difference,
                          const FieldRegion& first, const FieldRegion& second) {
        // A difference without an estimate gets a line here only for TooFewHits. A Singular gap is
        // reported once, below.
        if (difference.estimate)
            lines << writer.difference(sentences, *difference.estimate, difference.verdict);
        else if (difference.gap == FieldGap::TooFewHits)
            lines << writer.text(sentences.tooFew).arg(first.hits).arg(second.hits).arg(MinimumHitsPerHalf);
    };
    side(LeftRight, field.leftRight, field.left, field.right);
    side(UpperLower, field.upperLower, field.upper, field.lower);
    // Only one note is written, even when both axes are singular.
    if (field.leftRight.gap == FieldGap::Singular || field.upperLower.gap == FieldGap::Singular)
        lines << writer.text(QT_TRANSLATE_NOOP(
            "kez::FieldDiagram",
            "the lights of this protocol do not separate left from upper: no side figures"));
    if (field.leftRightMisses.marked)
        lines << writer.misses(LeftRight, field.leftRightMisses, field.left, field.right);
    if (field.upperLowerMisses.marked)
        lines << writer.misses(UpperLower, field.upperLowerMisses, field.upper, field.lower);
    const FieldTrend& trend = field.ringTrend;
    // The trend always adds a line: either its figure, or the count of rings with two hits set
    // against MinimumTrendRings.
    if (trend.centreToEdge)
        lines << writer.difference(CentreEdge, *trend.centreToEdge, trend.verdict);
    else
        lines << writer.text(CentreEdge.tooFew).arg(MinimumTrendRings).arg(trend.ringsWithTwoHits);
    if (field.includesReach)
        lines << writer.text(
            QT_TRANSLATE_NOOP("kez::FieldDiagram", "times include the reach from the previous light"));
    return lines;
}

} // namespace kez
