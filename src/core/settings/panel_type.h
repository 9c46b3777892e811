#pragma once
// The panel type code stored with every protocol and test.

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

} // namespace kez
