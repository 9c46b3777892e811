#include "protocols/protocol_search_query.h"

#include "data/like_pattern.h"
#include "settings/constants.h"

namespace kez {

BoundStatement buildProtocolSearchQuery(const ProtocolSearchRequest& request) {
    BoundStatement statement;
    statement.sql = QStringLiteral(
        "select protocols.protocol_UNID as ProtoID, protocols.protocol_NAME as 'Protocol Name',  "
        "protocoltypes.protocol_TYPE_NAME as 'Protocol Type', protocols.protocol_LIGHT_COUNT as '#Lights', "
        "protocols.protocol_COMMENT as Description, date(protocols.protocol_CREATION, 'unixepoch') as 'Date "
        "Created' from  protocols, protocoltypes where protocols.protocol_TYPE = protocoltypes.protocol_TYPE "
        "and protocol_PANEL_TYPE = ? and protocol_PRESET = 0 and ");
    statement.values << request.panelType;
    if (!request.nameFilter.isEmpty()) {
        statement.sql += QStringLiteral("protocols.protocol_NAME like ?%1 and ").arg(LikeEscapeClause);
        statement.values << likeContainsPattern(request.nameFilter);
    }
    // The list ends in -1 so that it is never empty: no mode ticked lists nothing.
    statement.sql += QStringLiteral("protocols.protocol_TYPE in(");
    for (int code = 0; code < SearchModeCount; ++code) {
        if (request.typeFilter[code])
            statement.sql += QString::number(code) + QLatin1Char(',');
    }
    statement.sql += QStringLiteral("-1);");
    return statement;
}

QStringList presetModeEntries() {
    return QStringList{QStringLiteral("All Protocols")} + TestModeNames;
}

BoundStatement buildPresetSearchQuery(int panelType, int modeEntry) {
    BoundStatement statement;
    statement.sql = QStringLiteral(
        "select protocol_UNID as ProtoID, protocol_NAME as 'Preset Name', protocol_LIGHT_COUNT as '#Lights', "
        "protocol_COMMENT as Description from protocols where protocol_PRESET = 1 and protocol_PANEL_TYPE = "
        "?");
    statement.values << panelType;
    if (modeEntry >= 1) {
        statement.sql += QStringLiteral(" and protocol_TYPE = ?");
        statement.values << modeEntry - 1;
    }
    statement.sql += QLatin1Char(';');
    return statement;
}

} // namespace kez
