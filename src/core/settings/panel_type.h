#pragma once
// The panel type code stored with every protocol and test.

#include <QString>

namespace kez {

enum PanelTypeCode : int { PanelType80 = 0, PanelType32Portrait = 1, PanelType32Landscape = 2 };

// How many lights a panel of this type has.
inline int panelLightCount(int panelType) {
    return panelType == PanelType80 ? 80 : 32;
}

// Whether a panel of this type has light (Q, L): 4 sections of 20 lights, or 2 of 16.
inline bool panelHasLight(int panelType, int q, int l) {
    const bool is32 = panelType != PanelType80;
    return q >= 1 && q <= (is32 ? 2 : 4) && l >= 1 && l <= (is32 ? 16 : 20);
}

// The panel type as messages name it ("80-light", "upright 32-light", "landscape 32-light").
inline QString panelTypeName(int panelType) {
    switch (panelType) {
    case PanelType80:
        return QStringLiteral("80-light");
    case PanelType32Portrait:
        return QStringLiteral("upright 32-light");
    case PanelType32Landscape:
        return QStringLiteral("landscape 32-light");
    }
    return QStringLiteral("unknown (%1)").arg(panelType);
}

} // namespace kez
