#pragma once
// Whether a kept test can be what a bench finished: a file edited or damaged by hand, or left
// by a program that wrote nonsense, must not put an impossible test into the database, where
// every report would read it. A refused file stays where it is, for the operator to look at.

#include "engine/bench_data.h"

#include <QString>

namespace kez {

// Why the test cannot have been finished on a bench (a mode outside 0..7, a result count that
// is not its light count, an end before 2000-01-01 or more than a day after `nowSeconds`, in
// stored-time seconds); empty when it can.
QString impossibleKeptTest(const CompletedTest& test, qint64 nowSeconds);

// The same, and a client or protocol that does not exist, read through `data`. A read that
// fails is no refusal: *databaseError says why, and the result is empty.
QString keptTestRefusal(const CompletedTest& test, BenchData& data, qint64 nowSeconds,
                        QString* databaseError);

} // namespace kez
