/*
 * Builds the bound SQL statements behind the protocol search and preset search lists. Each builder
 * starts from a fixed select whose column aliases, and for protocols the creation-date expression,
 * come from the dialect. The panel type is bound first, and each condition is then appended in the
 * same order as its value is added, so the placeholders and the bound values line up.
 */
#include "protocols/protocol_search_query.h"

#include "data/like_pattern.h"
#include "settings/constants.h"

namespace kez {

BoundStatement buildProtocolSearchQuery(const ProtocolSearchRequest& request, const SqlDialect& dialect) {
    BoundStatement statement;
    statement.sql =
        QStringLiteral("select protocols.protocol_UNID as %1, protocols.protocol_NAME as %2,  "
                       "protocoltypes.protocol_TYPE_NAME as %3, protocols.protocol_LIGHT_COUNT as %4, "
                       "protocols.protocol_COMMENT as %5, %6 as %7 from  protocols, protocoltypes where "
                       "protocols.protocol_TYPE = protocoltypes.protocol_TYPE "
                       "and protocol_PANEL_TYPE = ? and protocol_PRESET = 0 and ")
            .arg(dialect.alias(QStringLiteral("ProtoID")), dialect.alias(QStringLiteral("Protocol Name")),
                 dialect.alias(QStringLiteral("Protocol Type")), dialect.alias(QStringLiteral("#Lights")),
                 dialect.alias(QStringLiteral("Description")),
                 dialect.dateOfSeconds(QStringLiteral("protocols.protocol_CREATION")),
                 dialect.alias(QStringLiteral("Date Created")));
    // The panel type fills the first placeholder, the one already in the select text.
    statement.values << request.panelType;
    if (!request.nameFilter.isEmpty()) {
        // The dialect writes the contains condition, and its single value is the pattern
        // likeContainsPattern builds from the filter text.
        statement.sql +=
            dialect.containsCondition(QStringLiteral("protocols.protocol_NAME")) + QStringLiteral(" and ");
        statement.values << likeContainsPattern(request.nameFilter);
    }
    // The list ends in -1 so that it is never empty: no mode ticked lists nothing.
    statement.sql += QStringLiteral("protocols.protocol_TYPE in(");
    // Mode codes go into the SQL text as literal numbers rather than bound values; ticking modes 0
    // and 6 gives "protocol_TYPE in(0,6,-1);".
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

BoundStatement buildPresetSearchQuery(int panelType, int modeEntry, const SqlDialect& dialect) {
    BoundStatement statement;
    statement.sql =
        QStringLiteral("select protocol_UNID as %1, protocol_NAME as %2, protocol_LIGHT_COUNT as %3, "
                       "protocol_COMMENT as %4 from protocols where protocol_PRESET = 1 and "
                       "protocol_PANEL_TYPE = ?")
            .arg(dialect.alias(QStringLiteral("ProtoID")), dialect.alias(QStringLiteral("Preset Name")),
                 dialect.alias(QStringLiteral("#Lights")), dialect.alias(QStringLiteral("Description")));
    statement.values << panelType;
    // Entry 0 ("All Protocols") adds no mode condition; entry 3 binds mode 2, the offset that
    // presetModeEntries sets up.
    if (modeEntry >= 1) {
        statement.sql += QStringLiteral(" and protocol_TYPE = ?");
        statement.values << modeEntry - 1;
    }
    statement.sql += QLatin1Char(';');
    return statement;
}

} // namespace kez
