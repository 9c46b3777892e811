#include "protocol_file.h"

#include "engine/step_text.h"
#include "protocols/protocol_design.h"
#include "protocols/protocol_file_text.h"

#include <QCoreApplication>
#include <QFile>

namespace kez {

namespace {

// Hands out the lines of the text one at a time, so that a file's lines after its steps are
// never split up and held.
class LineCursor {
public:
    explicit LineCursor(QStringView text) : m_text(text) {}

    // The next line without its line end (CR LF or LF); nothing once the text is used up, so a
    // final line end does not start another line.
    std::optional<QStringView> next() {
        if (m_position >= m_text.size())
            return std::nullopt;
        qsizetype end = m_text.indexOf(u'\n', m_position);
        if (end < 0)
            end = m_text.size();
        QStringView line = m_text.sliced(m_position, end - m_position);
        m_position = end + 1;
        ++m_linesRead;
        if (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }
    // Line numbers count from 1, as an editor shows them.
    qint64 linesRead() const { return m_linesRead; }

private:
    QStringView m_text;
    qsizetype m_position = 0;
    qint64 m_linesRead = 0;
};

QString lightRange(int panelType) {
    return panelType == PanelType80 ? QStringLiteral("Q 1..4, L 1..20") : QStringLiteral("Q 1..2, L 1..16");
}

class FileReader {
public:
    FileReader(const QString& fileName, ProtocolFileRead& result) : m_fileName(fileName), m_result(result) {}

    ProtocolFileRead& fail(qint64 line, const QString& what) {
        // One substitution pass: the message quotes the file, whose text may hold "%1".
        m_result.error =
            QCoreApplication::translate(
                "kez::ProtocolFile", "%1, line %2: %3 %4 of the file's steps were read; the import stopped.")
                .arg(m_fileName, QString::number(line), what,
                     QString::number(m_result.contents.steps.size()));
        return m_result;
    }

private:
    QString m_fileName;
    ProtocolFileRead& m_result;
};

} // namespace

ProtocolFileRead parseProtocolFile(const QByteArray& bytes, int panelType, const QString& fileName) {
    ProtocolFileRead result;
    FileReader reader(fileName, result);
    const DecodedProtocolFile decoded = decodeProtocolFileText(bytes);
    if (!decoded.error.isEmpty())
        return reader.fail(1, decoded.error);
    LineCursor lines(decoded.text);
    const auto first = lines.next();
    if (!first)
        return reader.fail(1, QCoreApplication::translate(
                                  "kez::ProtocolFile",
                                  "the file is empty; it must start with the number of description lines."));
    const auto d = wholeNumber(*first);
    if (!d || *d < 1)
        return reader.fail(
            1, QCoreApplication::translate(
                   "kez::ProtocolFile", "'%1' is not the number of description lines plus one (1 or more).")
                   .arg(quotedFileText(*first)));
    QStringList description;
    for (qint64 i = 1; i < *d; ++i) {
        const auto line = lines.next();
        if (!line)
            break;
        description.append(line->toString());
    }
    const auto countLine = lines.next();
    if (!countLine)
        return reader.fail(
            lines.linesRead() + 1,
            QCoreApplication::translate("kez::ProtocolFile",
                                        "the file ends before the step count expected on line %1.")
                .arg(*d + 1));
    result.contents.description = description;
    const qint64 countLineNumber = lines.linesRead();
    const auto r = wholeNumber(*countLine);
    if (!r)
        return reader.fail(countLineNumber,
                           QCoreApplication::translate("kez::ProtocolFile", "'%1' is not a step count.")
                               .arg(quotedFileText(*countLine)));
    const qint64 announced = *r - 1; // a count below 2 announces no steps
    // Checked before a step is read: a file of millions of steps would take seconds and
    // hundreds of megabytes here, and again in every window that shows the protocol.
    if (announced > MaxProtocolFileSteps)
        return reader.fail(
            countLineNumber,
            QCoreApplication::translate("kez::ProtocolFile",
                                        "the file announces %1 steps; a protocol file holds at most 9,999 "
                                        "steps. Split it into shorter protocols.")
                .arg(announced));
    lines.next(); // skipped, whatever it holds
    for (qint64 i = 0; i < announced; ++i) {
        const auto line = lines.next();
        if (!line)
            return reader.fail(lines.linesRead() + 1,
                               QCoreApplication::translate("kez::ProtocolFile",
                                                           "the file announces %1 steps but ends early.")
                                   .arg(announced));
        const QStringView text = line->trimmed();
        const auto step = ProtocolDesign::parseStepText(text.toString());
        if (!step)
            return reader.fail(
                lines.linesRead(),
                QCoreApplication::translate("kez::ProtocolFile", "'%1' is not a step (Q,L or NQ,L).")
                    .arg(quotedFileText(text)));
        if (!isLightOnPanel(panelType, step->q, step->l))
            return reader.fail(
                lines.linesRead(),
                QCoreApplication::translate("kez::ProtocolFile", "light %1,%2 is not on this panel (%3).")
                    .arg(step->q)
                    .arg(step->l)
                    .arg(lightRange(panelType)));
        result.contents.steps.append(*step);
    }
    return result;
}

ProtocolFileRead readProtocolFile(const QString& path, int panelType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ProtocolFileRead result;
        result.error =
            QCoreApplication::translate("kez::ProtocolFile", "Cannot open the protocol file %1: %2.")
                .arg(path, file.errorString());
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
