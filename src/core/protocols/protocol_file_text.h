#pragma once
// The text of a protocol file as it arrives from other programs and systems: how its bytes
// become text, how a number is read from a field, and how its text is quoted in a message.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace kez {

struct DecodedProtocolFile {
    QString text;
    QString error; // why the bytes are not text this reader takes; empty when they are
};

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark skipped). Anything else is
// the 8-bit code page of the systems these files come from, which is GB18030 (GBK) for this
// program; a Western 8-bit file's accented letters then come out as other characters. UTF-16
// and UTF-32 are refused, named as what they are: their NUL bytes would break every line.
DecodedProtocolFile decodeProtocolFileText(QByteArray bytes);

// The whole field as a decimal integer: blanks around it, an optional sign and up to 18
// digits, nothing else. A NUL byte or any other character inside makes it no number, so a
// value is never taken from the front of a field.
std::optional<qint64> wholeNumber(QStringView field);

// File text as a message quotes it: at most `length` characters, control characters (NUL,
// tab, line breaks) written as \xNN so that the message stays one clean line.
QString quotedFileText(QStringView text, qsizetype length = 40);

} // namespace kez
