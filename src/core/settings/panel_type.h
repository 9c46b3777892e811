#pragma once
// The panel type code stored with every protocol and test.

namespace kez {

enum PanelTypeCode : int { PanelType80 = 0, PanelType32Portrait = 1, PanelType32Landscape = 2 };

} // namespace kez
