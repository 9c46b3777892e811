#pragma once
// The program's preferences: 29 little-endian 32-bit integers, 116 bytes, stored raw.

#include <QByteArray>
#include <cstdint>

namespace kez {

struct SettingsRecord {
    std::int32_t MuteSounds = 0;
    std::int32_t SoundTestStart = 1;
    std::int32_t SoundCorrectHit = 1;
    std::int32_t SoundIncorrectHit = 1;
    std::int32_t SoundMiss = 0;
    std::int32_t SoundTestComplete = 1;
    std::int32_t Landscape32 = 1;
    std::int32_t DefaultPanel32 = 0;
    std::int32_t Rotate180 = 0;
    std::int32_t OptimiseColour = 0;
    std::int32_t PreambleWidth = 1;
    std::int32_t DataWidth = 1;
    std::int32_t ScanResolution = 10;
    std::int32_t StartFixedInterval = 450;
    std::int32_t StartRandomMin = 400;
    std::int32_t StartRandomMax = 500;
    std::int32_t Reserved1 = 1;
    std::int32_t Reserved2 = 0;
    std::int32_t AdminClientId = 1;
    std::int32_t SoundSeparateChannels = 1;
    std::int32_t SoundPitchPerClient = 1;
    std::int32_t SoundSwapChannels = 0;
    std::int32_t CsvSemicolon = 0;
    std::int32_t ExportFileNaming = 0;
    std::int32_t PrintLandscape = 1;
    std::int32_t MarginTop = 75;
    std::int32_t MarginLeft = 75;
    std::int32_t MarginRight = 75;
    std::int32_t MarginBottom = 20;

    static constexpr int FieldCount = 29;
    static constexpr int ByteSize = FieldCount * 4;

    // Writes every field's default, the reserved fields and AdminClientId included.
    void setDefaults() { *this = SettingsRecord{}; }

    QByteArray toBytes() const;
    // Takes exactly ByteSize bytes unchanged (no range checks); false for any other size.
    bool fromBytes(const QByteArray& bytes);

    // ", " or "; " as chosen by CsvSemicolon.
    QString csvSeparator() const;

    bool operator==(const SettingsRecord&) const = default;
};

static_assert(sizeof(SettingsRecord) == SettingsRecord::ByteSize, "the record must stay 116 bytes");

} // namespace kez
