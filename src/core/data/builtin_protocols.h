#pragma once
// The built-in protocol library as installed with the database, read from its text form
// (data/protocols/*.txt). One block per protocol:
//
//   protocol 16
//   panel: 0
//   name: Peripheral Ring 30
//   mode: 0
//   preset: 1
//   comment: Outer ring only.
//   interval: 500
//   random: 400-800
//   intensity: 10
//   go: 0 #FF8000 #FFFFFF        colour code 0..4, then the two custom colours
//   nogo: 1 #FFFF00 #FF00FF
//   adjacency: 1 0
//   steps: 1,1 1,2 N2,5 ...      repeated as needed; "N" marks a no-go step
//   end
//
// Lines starting with '#' and blank lines are ignored.

#include "data/protocol_parameters.h"
#include "settings/panel_type.h"

#include <QList>
#include <QString>
#include <optional>

namespace kez {

// Whether (q, l) is a light of the panel type: Q 1..4 and L 1..20 on the 80-light panel,
// Q 1..2 and L 1..16 on either 32-light panel.
bool isLightOnPanel(int panelType, int q, int l);

// A colour value as stored: blue * 65536 + green * 256 + red.
constexpr int colourValue(int red, int green, int blue) {
    return blue * 65536 + green * 256 + red;
}

struct ProtocolStep {
    bool noGo = false;
    int q = 0;
    int l = 0;
    bool operator==(const ProtocolStep&) const = default;
};

// One row of `protocols` with its `lights`, in the order the columns are stored.
struct BuiltInProtocol : ProtocolParameters {
    int id = 0;
    int panelType = 0;
    QString name;
    QString comment;
    bool preset = false;
    QList<ProtocolStep> steps;
};

// Reads every protocol block of `text`. On the first fault returns nothing and sets `error`
// to "<source>:<line>: <what is wrong>". Checks what would make a protocol unusable on the
// bench: every field present, each light on the protocol's panel, intervals the bench's
// spin boxes can show, colour codes 0..4, intensity 1..10, offsets -2..2.
std::optional<QList<BuiltInProtocol>> parseBuiltInProtocols(const QString& text, const QString& source,
                                                            QString* error);

} // namespace kez
