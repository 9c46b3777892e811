#pragma once
// The client editor's fixed country list. A client's country is stored as the 1-based
// position in this list (0 = none chosen), and the countries table mirrors it row by row.

#include <QStringList>

namespace kez {

// 196 names, "Afghanistan" first, "Zimbabwe" last.
const QStringList& countryNames();

} // namespace kez
