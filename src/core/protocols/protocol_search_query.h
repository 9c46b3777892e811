#pragma once
// The lists of the protocol and preset search windows.

#include "data/bound_statement.h"
#include "data/sql_dialect.h"

#include <QStringList>
#include <array>

namespace kez {

inline constexpr int SearchModeCount = 8; // the eight test modes, one search box each

struct ProtocolSearchRequest {
    int panelType = 0;  // the bench's panel type code: 0 KEZ80, 1 KEZ32P, 2 KEZ32L
    QString nameFilter; // part of the protocol name, taken literally
    std::array<bool, SearchModeCount> typeFilter{true, true, true, true, true, true, true, true};
};

// The user's own protocols (never presets) of the panel type whose mode is ticked in
// typeFilter: "ProtoID", "Protocol Name", "Protocol Type", "#Lights", "Description",
// "Date Created". With no mode ticked the statement is valid and lists nothing.
BoundStatement buildProtocolSearchQuery(const ProtocolSearchRequest& request,
                                        const SqlDialect& dialect = SqlDialect::sqlite());

// The preset mode box: "All Protocols", then the eight mode names; entry k >= 1 is mode k - 1.
QStringList presetModeEntries();

// The installed presets of the panel type, for the mode entry (0 = all):
// "ProtoID", "Preset Name", "#Lights", "Description".
BoundStatement buildPresetSearchQuery(int panelType, int modeEntry,
                                      const SqlDialect& dialect = SqlDialect::sqlite());

} // namespace kez
