#pragma once
// A protocol file carries only steps and free description lines. So that a protocol keeps its
// name, description and parameters on the way from one clinic to another, our export writes
// them as description lines of the form "key: value", which other readers show as plain text:
//
//   name: Warm-up set               the protocol's name
//   panel: 0                        panel type: 0 80 lights, 1 32 upright, 2 32 on its side
//   description: for juniors        one line per line of the description
//   mode: 6                         test mode 0..7
//   interval: 450                   fixed interval, ms
//   random: 400-500                 random range, ms
//   intensity: 10                   1..10
//   go: 0 16777215 255              colour code 0..4, then the two custom colour values
//   nogo: 1 65280 -2147483633       the same for no-go (colour values as stored, signed)
//   adjacency: 1 0                  adjacent-light offset X Y, -2..2
//
// Any other description line is free text and becomes part of the description, and so does a
// line with a known key whose value cannot be used: it is named in a note and not applied.

#include "data/protocol_parameters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kez {

struct DesignedProtocol;

// A "key: value" line of a known key whose value could not be used.
struct UnreadSettingLine {
    int line = 0; // in the file, counting from 1
    QString text;
    QString reason; // what a usable value looks like
};

// What the description lines of a file say. Parameters missing from the file stay unset.
struct ProtocolFileHeader {
    std::optional<QString> name;
    int nameLine = 0; // the file line the name was taken from, counting from 1
    std::optional<int> panelType;
    QStringList description; // "description:" lines and free text, in file order
    std::optional<int> mode;
    std::optional<int> interval;
    std::optional<int> randomMin;
    std::optional<int> randomMax;
    std::optional<int> intensity;
    std::optional<int> goColour;
    std::optional<qint64> goCustom1;
    std::optional<qint64> goCustom2;
    std::optional<int> noGoColour;
    std::optional<qint64> noGoCustom1;
    std::optional<qint64> noGoCustom2;
    std::optional<int> adjacencyX;
    std::optional<int> adjacencyY;
    QList<UnreadSettingLine> unreadLines; // kept in `description` too

    // Overwrites the parameters the header carries.
    void applyTo(ProtocolParameters& parameters) const;
};

// Reads the description lines (the file's lines 2 .. D). A line with a known key and a value
// that cannot be used (a mode of 9, an interval that is not a number) is not applied: it stays
// in the description and is listed in `unreadLines`; the other lines still apply.
ProtocolFileHeader readProtocolFileHeader(const QStringList& descriptionLines);

// One note per line that was not read as a setting: the file, the line, the text and why.
QStringList unreadSettingNotes(const ProtocolFileHeader& header, const QString& fileName);

// The refusal of a file written for another panel: the same Q,L names another light there.
QString otherPanelRefusal(const QString& fileName, int filePanelType, int designPanelType);

// The description lines our export writes for a protocol.
QStringList protocolFileHeaderLines(const DesignedProtocol& protocol);

} // namespace kez
