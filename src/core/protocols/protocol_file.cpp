#include "protocol_file.h"

#include "engine/step_text.h"
#include "protocols/protocol_design.h"
#include "protocols/protocol_file_header.h"
#include "protocols/protocol_file_text.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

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

// Larger files are refused after reading this much of them. A full protocol file (9,999 steps
// and a 64 KB description, even one written a character per line) is far smaller, and reading
// a file of tens of megabytes whole took seconds and hundreds of megabytes of memory.
constexpr qint64 MaxProtocolFileBytes = 2 * 1024 * 1024;
// Description lines past this many characters cannot make a description a protocol takes,
// whatever lines among them are settings: the reading stops there.
constexpr qsizetype MaxDescriptionLineCharacters = 512 * 1024;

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

// Reads the file's bytes; `whole` false: they are only the head of a file larger than any
// protocol file, cut after a line end. Running out of such a head before a fault is found
// refuses the file for its size.
ProtocolFileRead parse(const QByteArray& bytes, int panelType, const QString& fileName, bool whole) {
    ProtocolFileRead result;
    FileReader reader(fileName, result);
    const DecodedProtocolFile decoded = decodeProtocolFileText(bytes);
    if (!decoded.error.isEmpty())
        return reader.fail(1, decoded.error);
    LineCursor lines(decoded.text);
    const auto tooLarge = [&reader, &lines] {
        return reader.fail(lines.linesRead() + 1,
                           QCoreApplication::translate("kez::ProtocolFile",
                                                       "the file is larger than %1 MB; a protocol file of "
                                                       "9,999 steps and a 64 KB description is far smaller.")
                               .arg(MaxProtocolFileBytes / (1024 * 1024)));
    };
    const auto first = lines.next();
    if (!first && !whole)
        return tooLarge();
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
    qsizetype descriptionCharacters = 0;
    for (qint64 i = 1; i < *d; ++i) {
        const auto line = lines.next();
        if (!line)
            break;
        descriptionCharacters += line->size() + 1;
        if (descriptionCharacters > MaxDescriptionLineCharacters)
            return reader.fail(lines.linesRead(),
                               QCoreApplication::translate(
                                   "kez::ProtocolFile",
                                   "the description lines from line 2 on hold more than %1 characters; a "
                                   "protocol's description is at most 64 KB.")
                                   .arg(MaxDescriptionLineCharacters));
        description.append(line->toString());
    }
    // The name and description the lines make are checked before any step is read: a protocol
    // that cannot take them is refused whole.
    const ProtocolFileHeader header = readProtocolFileHeader(description);
    if (header.name) {
        if (const qsizetype characters = protocolNameCharacters(*header.name);
            characters > MaxProtocolNameCharacters)
            return reader.fail(header.nameLine,
                               QCoreApplication::translate("kez::ProtocolFile",
                                                           "the name is %1 characters long; a protocol's "
                                                           "name is at most %2 characters.")
                                   .arg(characters)
                                   .arg(MaxProtocolNameCharacters));
    }
    if (const qsizetype bytes = protocolDescriptionBytes(header.description.join(QLatin1Char('\n')));
        bytes > MaxProtocolDescriptionBytes)
        return reader.fail(2, QCoreApplication::translate("kez::ProtocolFile",
                                                          "the description takes %1 bytes; a protocol's "
                                                          "description is at most %2 bytes (64 KB).")
                                  .arg(bytes)
                                  .arg(MaxProtocolDescriptionBytes));
    const auto countLine = lines.next();
    if (!countLine && !whole)
        return tooLarge();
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
        if (!line && !whole)
            return tooLarge();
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
    // Only empty lines may follow the steps: a step line more than the count says means a
    // wrong count, and importing the announced steps alone would store another protocol than
    // the one the file holds.
    qint64 moreStepLines = 0;
    qint64 firstMoreLine = 0;
    while (const auto line = lines.next()) {
        if (line->trimmed().isEmpty())
            continue;
        if (moreStepLines++ == 0)
            firstMoreLine = lines.linesRead();
    }
    if (!whole)
        return tooLarge();
    if (moreStepLines > 0)
        return reader.fail(firstMoreLine,
                           QCoreApplication::translate(
                               "kez::ProtocolFile",
                               "the file announces %1 steps but holds %2 step lines; correct the step "
                               "count on line %3 (the number of steps plus one) or remove the lines after "
                               "the last step.")
                               .arg(std::max<qint64>(announced, 0))
                               .arg(std::max<qint64>(announced, 0) + moreStepLines)
                               .arg(countLineNumber));
    return result;
}

} // namespace

ProtocolFileRead parseProtocolFile(const QByteArray& bytes, int panelType, const QString& fileName) {
    return parse(bytes, panelType, fileName, true);
}

ProtocolFileRead readProtocolFile(const QString& path, int panelType) {
    QFile file(path);
    ProtocolFileRead result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error =
            QCoreApplication::translate("kez::ProtocolFile", "Cannot open the protocol file %1: %2.")
                .arg(path, file.errorString());
        return result;
    }
    // One byte past the limit tells a file that is too large, without reading it whole.
    QByteArray bytes = file.read(MaxProtocolFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error =
            QCoreApplication::translate("kez::ProtocolFile", "Cannot read the protocol file %1: %2.")
                .arg(path, file.errorString());
        return result;
    }
    if (bytes.size() <= MaxProtocolFileBytes)
        return parse(bytes, panelType, path, true);
    // Too large: the head, cut after its last line end, still names the first fault in it.
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
    return parse(bytes, panelType, path, false);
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
