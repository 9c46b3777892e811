#pragma once
// Whether a kept test can be what a bench finished: a file edited or damaged by hand, or left
// by a program that wrote nonsense, must not put an impossible test into the database, where
// every report would read it. A refused file stays where it is, for the operator to look at.
// (The types and ranges of the single fields are checked where the file is read,
// unsaved_tests.h; this is what the values say together, and what the database holds.)

#include "engine/bench_data.h"

#include <QString>

namespace kez {

// The longest a step of an interval mode is measured: the longest interval the bench's boxes
// hold (9,999 ms), and as much again for a tick that came late on a machine that stalled.
inline constexpr int LongestIntervalStepMs = 2 * 9999;

// Why the test cannot have been finished on a bench, empty when it can: a result count that is
// not its light count, an end before 2000-01-01 or more than a day after `nowSeconds` (in
// stored-time seconds), settings the bench refuses to run, a light its panel does not have, a
// no-go step in a mode without them, a time longer than a step of its mode lasts.
QString impossibleKeptTest(const CompletedTest& test, qint64 nowSeconds);

// The same, and every row the test names read through `data`: the client, the administrator,
// the batch (unless 0) and the protocol, whose step count must be the test's. A read that
// fails is no refusal: *databaseError says why, and the result is empty.
QString keptTestRefusal(const CompletedTest& test, SqlBenchData& data, qint64 nowSeconds,
                        QString* databaseError);

} // namespace kez
