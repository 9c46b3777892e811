#pragma once
// Quantiles of Student's t distribution, from Boost.Math: the change figures' thresholds scale a
// typical error by the t quantile of its degrees of freedom, so that an error estimated from a
// few tests asks for a larger change before it is called real.

#include <QtGlobal>

namespace kez {

// The p-quantile (0 < p < 1) of Student's t with `df` degrees of freedom (df >= 1):
// studentTQuantile(0.975, 10) = 2.228...
double studentTQuantile(double p, qint64 df);

} // namespace kez
