#pragma once
// The change figures and the clinic norms as JSON, for kezctl and the stored test's export
// (README.md documents the keys; change both together). Values are unrounded; a figure that
// does not exist is null.

#include "insights/change_reader.h"

#include <QJsonObject>

namespace kez {

// One test's figures in its series: test_UNID, created_local, rt_ave, series_tests,
// typical_error_ms, te_source ("clinic" or "client"), df, threshold_ms, mdc95_ms (the same as
// threshold_ms), baseline_ms, baseline_tests, change_ms, change_percent, real, faster, learning,
// recent_shift_ms, settled.
QJsonObject changeFiguresJson(const ChangeFigures& figures);

// clients, enough_clients, percentiles (p10 .. p90, or null), and the filter: gender ("M",
// "F" or null), age_min, age_max.
QJsonObject clinicNormsJson(const ClinicNorms& norms, const NormFilter& filter);

// The `change` object of a stored test's export: left_out (null, "protocol_changed",
// "testing_program" or "no_rt_ave"), the figures of changeFiguresJson without the test's own
// keys, and `clinic`: clients and faster_than_percent (the test alone) among all the protocol's
// clients, and the client's standing (insertClientStanding).
QJsonObject standingJson(const TestStanding& standing);

// client_median_ms, client_median_tests, other_clients and client_faster_than_percent: the
// client's median over its series among the other clients (null for a test in no series).
void insertClientStanding(QJsonObject& object, const std::optional<ClientStanding>& client);

// The key of a reason to leave a test out of its series (null for none).
QJsonValue seriesExclusionKey(SeriesExclusion exclusion);

} // namespace kez
