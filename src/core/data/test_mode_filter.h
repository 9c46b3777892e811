#pragma once
// The test-mode filter of the results search and the progress report: "All Protocol Types",
// the eight modes, and three entries for the runs of testing programs. The entry index is the
// item index of the windows' mode boxes.

#include <QString>
#include <QStringList>

namespace kez {

const QStringList& testModeFilterEntries();
// The condition a statement on `tests` appends for the entry (with a trailing blank); empty for
// "All Protocol Types" and for an index out of range.
QString testModeFilterCondition(int entry);

} // namespace kez
