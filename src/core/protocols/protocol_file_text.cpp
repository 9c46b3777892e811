#include "protocol_file_text.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace kez {

namespace {

// A protocol file starts with a digit, so UTF-32 without a byte-order mark shows as three NUL
// bytes beside its first character.
bool isUtf32(const QByteArray& bytes) {
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return true;
    if (bytes.size() < 4)
        return false;
    const auto nul = [&bytes](int at) { return bytes[at] == '\0'; };
    return (!nul(0) && nul(1) && nul(2) && nul(3)) || (nul(0) && nul(1) && nul(2) && !nul(3));
}

// UTF-16 without a byte-order mark shows as a NUL byte beside each of the first two characters.
bool isUtf16(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (bytes.size() < 4)
        return false;
    const auto nul = [&bytes](int at) { return bytes[at] == '\0'; };
    return (!nul(0) && nul(1) && !nul(2) && nul(3)) || (nul(0) && !nul(1) && nul(2) && !nul(3));
}

QString decodeEightBit(const QByteArray& bytes) {
    // Stateless: the file is whole, so a lead byte at its very end is an error, not the start
    // of a character still to come. A byte that starts no character becomes U+FFFD and leaves
    // the line end after it in place.
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    if (gb18030.isValid())
        return gb18030.decode(bytes);
    // Qt built without ICU has no GB18030: keep every byte rather than refuse the file.
    return QString::fromLatin1(bytes);
}

} // namespace

DecodedProtocolFile decodeProtocolFileText(QByteArray bytes) {
    DecodedProtocolFile decoded;
    // Checked first: UTF-32's byte-order mark begins with UTF-16's.
    if (isUtf32(bytes)) {
        decoded.error = QCoreApplication::translate(
            "kez::ProtocolFile", "the file is UTF-32 text; save it as UTF-8 (or in the Chinese "
                                 "8-bit code page) and import it again.");
        return decoded;
    }
    if (isUtf16(bytes)) {
        decoded.error = QCoreApplication::translate(
            "kez::ProtocolFile", "the file is UTF-16 text; save it as UTF-8 (or in the Chinese "
                                 "8-bit code page) and import it again.");
        return decoded;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded.text = utf8.decode(bytes);
    if (utf8.hasError())
        decoded.text = decodeEightBit(bytes);
    return decoded;
}

std::optional<qint64> wholeNumber(QStringView field) {
    field = field.trimmed();
    const bool negative = field.startsWith(u'-');
    if (negative || field.startsWith(u'+'))
        field = field.sliced(1);
    if (field.isEmpty() || field.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : field) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

QString quotedFileText(QStringView text, qsizetype length) {
    QString quoted;
    for (const QChar c : text.left(length)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted;
}

} // namespace kez
