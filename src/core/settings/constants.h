#pragma once
// Texts shared by every window: captions, grid headers and mode labels.
// The Windows paths of the original layout are kept as relative paths under the root folder
// (see root_folder.h), so "c:\kez database\kez.db" becomes <root>/kez database/kez.db.

#include <QString>
#include <QStringList>

namespace kez {

inline const QString VersionText = QStringLiteral("KEZ Professional v1.04");
inline const QString SettingsFileRelative = QStringLiteral("rovada104/settings.dat");
inline const QString TestResultsFolderRelative = QStringLiteral("rovada104/test results");
inline const QString DatabaseFileRelative = QStringLiteral("kez database/kez.db");
// Relative to the working folder, as on the original system.
inline const QString UserManualFile = QStringLiteral("manual/KEZ Professional User Manual v104cs.pdf");

inline const QString ZeroText = QStringLiteral("0");
inline const QString NoResultText = QStringLiteral("没有结果");
inline const QString NumberHeader = QStringLiteral("编号");
inline const QString QLHeader = QStringLiteral("(Q,L)");
inline const QString RTimeHeader = QStringLiteral("R-Time");
inline const QString DTimeHeader = QStringLiteral("D-Time");
inline const QString OTimeHeader = QStringLiteral("O-Time");
inline const QString TimeOutText = QStringLiteral("Time Out");
inline const QString ProactiveLabel = QStringLiteral("Proactive:");
inline const QString ReactiveLabel = QStringLiteral("Reactive:");
inline const QString ReactiveRandomLabel = QStringLiteral("Reactive Random:");
inline const QString ReactiveGoNoGoLabel = QStringLiteral("Reactive Go No-Go:");
inline const QString ReactiveRandGoNoGoLabel = QStringLiteral("Reactive Rand Go No-Go:");
inline const QString ProactiveSimultaneousLabel = QStringLiteral("Proactive Simultaneous:");
inline const QString ReactiveSimultaneousLabel = QStringLiteral("Reactive Simultaneous:");
inline const QString ReactiveRandSimulLabel = QStringLiteral("Reactive Rand Simul:");
inline const QString RandomText = QStringLiteral("随机");
inline const QString ZeroPercentText = QStringLiteral("0 %");
inline const QString PercentSuffix = QStringLiteral(" %");
// The eight test modes' display names; the index is the mode code stored with every test and
// protocol (and the item index of the bench's mode box).
inline const QStringList TestModeNames = {
    QStringLiteral("Proactive"),
    QStringLiteral("Reactive"),
    QStringLiteral("Reactive Random Time Interval"),
    QStringLiteral("Proactive Simultaneous Lights"),
    QStringLiteral("Reactive Simultaneous Lights"),
    QStringLiteral("Reactive Random Simultaneous"),
    QStringLiteral("Reactive Go No-Go"),
    QStringLiteral("Reactive Random Go No-Go"),
};

} // namespace kez
