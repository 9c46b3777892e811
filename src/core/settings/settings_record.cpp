/*
 * Converts the settings record to and from its 116-byte form: field i is a little-endian 32-bit
 * integer at byte 4*i. It also picks the CSV separator.
 */
#include "settings_record.h"

#include <QString>
#include <QtEndian>
#include <cstring>

namespace kez {

namespace {
// The fields in file order; the struct declares them in the same order without padding.
const std::int32_t* fields(const SettingsRecord& r) {
    return &r.MuteSounds;
}
std::int32_t* fields(SettingsRecord& r) {
    return &r.MuteSounds;
}
} // namespace

QByteArray SettingsRecord::toBytes() const {
    QByteArray bytes(ByteSize, '\0');
    const std::int32_t* f = fields(*this);
    for (int i = 0; i < FieldCount; ++i)
        qToLittleEndian<std::int32_t>(f[i], bytes.data() + 4 * i);
    return bytes;
}

bool SettingsRecord::fromBytes(const QByteArray& bytes) {
    // Any other size, shorter or longer, returns before a field is touched, so the record keeps
    // its earlier values.
    if (bytes.size() != ByteSize)
        return false;
    std::int32_t* f = fields(*this);
    for (int i = 0; i < FieldCount; ++i)
        f[i] = qFromLittleEndian<std::int32_t>(bytes.constData() + 4 * i);
    return true;
}

QString SettingsRecord::csvSeparator() const {
    return CsvSemicolon ? QStringLiteral("; ") : QStringLiteral(", ");
}

} // namespace kez
