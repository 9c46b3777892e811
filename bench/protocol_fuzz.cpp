// kez-bench protocol-fuzz [INPUTS] [SEED]: feeds the protocol file reader random and mutated
// files and checks what it promises: it never crashes, never returns a step off the panel or
// more steps than a file may hold, and never puts a NUL into a message. Prints how many inputs
// ran and how fast.

#include "subcommands.h"

#include "protocols/protocol_file.h"
#include "protocols/protocol_file_header.h"

#include <QElapsedTimer>
#include <random>

namespace {

using namespace kez;

// Starting files for the mutated inputs, chosen by n % 4 in protocolFuzz. The first uses CRLF line
// ends and the rest use LF, so both line-end forms reach the reader.
const QList<QByteArray> Seeds = {
    "3\r\nWarm-up set\r\nfor juniors\r\n4\r\nskip\r\n1,1\r\nN2,7\r\n4,20\r\n",
    "1\n2\n\n1,1\n",
    "\xEF\xBB\xBF"
    "2\nname: x\n3\n\nN1,16\n2,16\n",
    "10\nname: a\npanel: 1\nmode: 7\ninterval: 450\nrandom: 400-500\nintensity: 10\ngo: 0 1 2\n"
    "nogo: 1 3 4\nadjacency: 1 0\n3\n(Q,L)\n1,1\n2,2\n",
};

// Applies one to eight edits at random positions: inserting a random byte, removing one to four
// bytes, inserting one of the tokens below, or overwriting a byte.
QByteArray mutateProtocolFile(QByteArray bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = 1 + int(random() % 8);
    static const QList<QByteArray> tokens = {
        "\n",       "\r\n",         "N",           ",",  "-",      "0",
        "9",        "2147483647",   "99999999999", ":",  "mode: ", "go: ",
        " ",        "\xEF\xBB\xBF", "\xFF",        "20", "-1",     QByteArray(1, '\0'),
        "\xD1\xB5", "10001"};
    for (int i = 0; i < edits; ++i) {
        // The position may equal the size, so an insertion can land at the end. Removing and
        // overwriting clamp it to the last byte: with 10 bytes, a position of 10 acts on byte 9.
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random() % (bytes.size() + 1));
        switch (random() % 4) {
        case 0:
            bytes.insert(at, char(byte(random)));
            break;
        case 1:
            if (!bytes.isEmpty())
                bytes.remove(std::min(at, bytes.size() - 1), 1 + qsizetype(random() % 4));
            break;
        case 2:
            bytes.insert(at, tokens[int(random() % tokens.size())]);
            break;
        default:
            if (!bytes.isEmpty())
                bytes[std::min(at, bytes.size() - 1)] = char(byte(random));
            break;
        }
    }
    return bytes;
}

QByteArray randomFile(std::mt19937& random) {
    QByteArray bytes;
    const int length = int(random() % 200);
    // The modulus is sizeof(alphabet) - 1, which leaves out the terminating NUL, so random files
    // hold only these visible characters, spaces and line ends.
    static const char alphabet[] = "0123456789N,\r\n -:abc";
    for (int i = 0; i < length; ++i)
        bytes.append(alphabet[random() % (sizeof(alphabet) - 1)]);
    return bytes;
}

int protocolFuzz(const QStringList& args) {
    const qint64 inputs = args.value(0, QStringLiteral("200000")).toLongLong();
    std::mt19937 random(args.value(1, QStringLiteral("1")).toUInt());
    QElapsedTimer timer;
    timer.start();
    qint64 readWhole = 0;
    for (qint64 n = 0; n < inputs; ++n) {
        // Every third input is a random file and the rest are mutated seeds. Because the period is
        // 3 and there are 4 seeds, every 12 inputs put each seed through panels 1 and 2 (n = 4
        // gives seed 0 on panel 1, n = 8 gives seed 0 on panel 2), while random files always go to
        // panel 0.
        const QByteArray bytes =
            n % 3 == 0 ? randomFile(random) : mutateProtocolFile(Seeds[int(n % Seeds.size())], random);
        const int panel = int(n % 3);
        const ProtocolFileRead read = parseProtocolFile(bytes, panel, QStringLiteral("fuzz.kzp"));
        for (const ProtocolStep& step : read.contents.steps) {
            // Each returned step is checked against the same panel the file was read for.
            if (!isLightOnPanel(panel, step.q, step.l)) {
                standardError() << "input " << n << ": a step off the panel was returned\n";
                return 1;
            }
        }
        if (read.contents.steps.size() > MaxProtocolFileSteps || read.error.contains(QChar(0))) {
            standardError() << "input " << n << ": too many steps or a NUL in the message\n";
            return 1;
        }
        if (read.ok())
            ++readWhole;
        // The header is read from the description even when the read failed, so partly read files
        // also go through the setting notes.
        const ProtocolFileHeader header = readProtocolFileHeader(read.contents.description);
        for (const QString& note : unreadSettingNotes(header, QStringLiteral("fuzz.kzp"))) {
            if (note.contains(QChar(0))) {
                standardError() << "input " << n << ": a NUL in a note\n";
                return 1;
            }
        }
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    standardOutput() << "protocol-fuzz: " << inputs << " inputs without a crash or a broken promise ("
                     << readWhole << " read whole), " << qRound64(inputs / std::max(seconds, 1e-9))
                     << " inputs/s\n";
    return 0;
}

} // namespace

KEZ_SUBCOMMAND("protocol-fuzz", "random and mutated protocol files through the file reader", protocolFuzz);
