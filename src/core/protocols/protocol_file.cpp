#include "protocol_file.h"

#include "engine/step_text.h"
#include "protocols/protocol_design.h"

#include <QFile>
#include <QStringDecoder>

namespace kez {

namespace {

// The files come from other programs: UTF-8 when the bytes are valid UTF-8, otherwise a
// single-byte code page, read as Latin-1 so that no byte is lost or rejected.
QString decodeText(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

QStringList linesOf(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString lightRange(int panelType) {
    return panelType == PanelType80 ? QStringLiteral("Q 1..4, L 1..20") : QStringLiteral("Q 1..2, L 1..16");
}

class FileReader {
public:
    FileReader(const QString& fileName, ProtocolFileRead& result) : m_fileName(fileName), m_result(result) {}

    bool fail(int line, const QString& what) {
        // One substitution pass: the message quotes the file, whose text may hold "%1".
        m_result.error =
            QStringLiteral("%1, line %2: %3 %4 of the file's steps were read; the import stopped.")
                .arg(m_fileName, QString::number(line), what,
                     QString::number(m_result.contents.steps.size()));
        return false;
    }

private:
    QString m_fileName;
    ProtocolFileRead& m_result;
};

} // namespace

ProtocolFileRead parseProtocolFile(const QByteArray& bytes, int panelType, const QString& fileName) {
    ProtocolFileRead result;
    FileReader reader(fileName, result);
    const QStringList lines = linesOf(decodeText(bytes));
    // Line numbers in messages count from 1, as an editor shows them.
    if (lines.isEmpty()) {
        reader.fail(1,
                    QStringLiteral("the file is empty; it must start with the number of description lines."));
        return result;
    }
    const auto d = wholeNumber(lines[0]);
    if (!d || *d < 1) {
        reader.fail(1, QStringLiteral("'%1' is not the number of description lines plus one (1 or more).")
                           .arg(lines[0].left(40)));
        return result;
    }
    // Checked against the lines present before anything is sized from it.
    if (*d >= lines.size()) {
        reader.fail(
            int(lines.size()) + 1,
            QStringLiteral("the file ends before the step count expected on line %1.").arg(qint64(*d) + 1));
        return result;
    }
    for (int i = 1; i < *d; ++i)
        result.contents.description.append(lines[i]);
    const int countLine = *d; // index of line D + 1
    const auto r = wholeNumber(lines[countLine]);
    if (!r) {
        reader.fail(countLine + 1,
                    QStringLiteral("'%1' is not a step count.").arg(lines[countLine].left(40)));
        return result;
    }
    const qint64 announced = qint64(*r) - 1; // a count below 2 announces no steps
    for (qint64 i = 0; i < announced; ++i) {
        const qint64 index = countLine + 2 + i;
        if (index >= lines.size()) {
            reader.fail(int(lines.size()) + 1,
                        QStringLiteral("the file announces %1 steps but ends early.").arg(announced));
            return result;
        }
        const QString text = lines[int(index)].trimmed();
        const auto step = ProtocolDesign::parseStepText(text);
        if (!step) {
            reader.fail(int(index) + 1,
                        QStringLiteral("'%1' is not a step (Q,L or NQ,L).").arg(text.left(40)));
            return result;
        }
        if (!isLightOnPanel(panelType, step->q, step->l)) {
            reader.fail(int(index) + 1, QStringLiteral("light %1,%2 is not on this panel (%3).")
                                            .arg(step->q)
                                            .arg(step->l)
                                            .arg(lightRange(panelType)));
            return result;
        }
        result.contents.steps.append(*step);
    }
    return result;
}

ProtocolFileRead readProtocolFile(const QString& path, int panelType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ProtocolFileRead result;
        result.error = QStringLiteral("Cannot open the protocol file %1: %2.").arg(path, file.errorString());
        return result;
    }
    return parseProtocolFile(file.readAll(), panelType, path);
}

QByteArray formatProtocolFile(const QStringList& description, const QList<ProtocolStep>& steps) {
    QStringList lines;
    lines.append(QString::number(description.size() + 1));
    for (QString line : description) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines.append(line);
    }
    lines.append(QString::number(steps.size() + 1));
    lines.append(QStringLiteral("(Q,L)"));
    for (const ProtocolStep& step : steps)
        lines.append(stepText(step.q, step.l, step.noGo));
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace kez
