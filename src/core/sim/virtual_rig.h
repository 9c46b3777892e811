#pragma once
// Starting the trainer on virtual panels: "--virtual-panel=80", "=32" or "=80,80" (two
// panels for two benches; the first answers unit byte 2 = panel ID 1, the second unit
// byte 1 = panel ID 2). The rig owns the panels and the back end that lists them.

#include "sim/virtual_hid_backend.h"
#include "sim/virtual_panel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kez {

class Clock;

struct VirtualRig {
    std::vector<std::unique_ptr<VirtualPanel>> panels;
    std::unique_ptr<VirtualHidBackend> backend;
};

// Parses the option's value ("80", "32", "80,32", ...; one or two panels of 80 or 32 lights).
// Empty with a message in *error on anything else.
// benchNumber 2: a second bench process hosts only the second panel (ID 2) of the description;
// the first bench's process gives that panel up while the second runs, so no panel is ever
// driven by two processes.
std::optional<VirtualRig> CreateVirtualRig(const QString& value, const Clock& clock, QString* error = nullptr,
                                           int benchNumber = 1);

// Adds the second panel (ID 2) to a rig of one panel, with as many lights as the first: two
// benches without a restart. Null when the rig has two panels already.
VirtualPanel* AddSecondVirtualPanel(VirtualRig& rig, const Clock& clock);

// The rig as the option's value ("80", "80,80", ...), for a second bench process to build the
// same panels from.
QString VirtualRigDescription(const VirtualRig& rig);

// Finds "--virtual-panel=<value>" (a bare "--virtual-panel" means 80) among the arguments:
// empty when absent; otherwise
// the value (which may be wrong: CreateVirtualRig says so).
std::optional<QString> VirtualPanelOption(const QStringList& arguments);

} // namespace kez
