/*
 * Builds a rig of virtual panels from the --virtual-panel value and turns a rig back into that
 * value. CreateVirtualRig checks every comma-separated item before building. It adds panels
 * through addRigPanel, which keeps each panel in rig.panels and lists it with the rig's back end,
 * so the back end is made first. AddSecondVirtualPanel uses the same path later on.
 * VirtualPanelOption only takes the raw value out of the arguments and leaves checking it to
 * CreateVirtualRig.
 */
#include "virtual_rig.h"

namespace kez {

namespace {

// Panel `index` of a description: ID 1 (unit byte 2) first, then ID 2 (unit byte 1).
VirtualPanel* addRigPanel(VirtualRig& rig, const Clock& clock, int lightCount, int index) {
    // 2 - index gives unit byte 2 for index 0 and 1 for index 1. The rig's vector owns the panel;
    // the back end gets only the raw pointer.
    rig.panels.push_back(
        std::make_unique<VirtualPanel>(clock, VirtualPanelConfig::of(lightCount, 2 - index)));
    rig.backend->addPanel(rig.panels.back().get());
    return rig.panels.back().get();
}

} // namespace

std::optional<VirtualRig> CreateVirtualRig(const QString& value, const Clock& clock, QString* error,
                                           int benchNumber) {
    const QStringList items = value.split(QLatin1Char(','));
    // split on an empty value still returns one empty item, which the loop below rejects, so this
    // test catches three or more items.
    if (items.isEmpty() || items.size() > 2) {
        if (error)
            *error =
                QStringLiteral("--virtual-panel takes one or two panels, e.g. 80, 32 or 80,80; got \"%1\".")
                    .arg(value);
        return std::nullopt;
    }
    VirtualRig rig;
    rig.backend = std::make_unique<VirtualHidBackend>();
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i].trimmed();
        if (item != QLatin1String("80") && item != QLatin1String("32")) {
            if (error)
                *error =
                    QStringLiteral("--virtual-panel: a panel has 80 or 32 lights, not \"%1\".").arg(item);
            return std::nullopt;
        }
        // The first bench's panel (ID 1), then the second bench's (ID 2).
        if (benchNumber == 2 && i == 0)
            continue;
        addRigPanel(rig, clock, item.toInt(), i);
    }
    return rig;
}

VirtualPanel* AddSecondVirtualPanel(VirtualRig& rig, const Clock& clock) {
    // Only a rig whose single panel is ID 1 (unit byte 2) gets a second panel. A rig with two
    // panels, or whose only panel is ID 2, gets null.
    if (rig.panels.size() != 1 || rig.panels.front()->config().unitByte != 2)
        return nullptr;
    return addRigPanel(rig, clock, rig.panels.front()->lightCount(), 1);
}

QString VirtualRigDescription(const VirtualRig& rig) {
    QStringList items;
    for (const auto& panel : rig.panels)
        items << QString::number(panel->lightCount());
    return items.join(QLatin1Char(','));
}

std::optional<QString> VirtualPanelOption(const QStringList& arguments) {
    const QString prefix = QStringLiteral("--virtual-panel=");
    for (const QString& argument : arguments) {
        // The first matching argument wins, and later ones are not looked at.
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
        if (argument == QLatin1String("--virtual-panel"))
            return QStringLiteral("80");
    }
    return std::nullopt;
}

} // namespace kez
