#pragma once
// Protocol files (.kzp): the plain-text form in which clinics pass protocols around.
//
//   line 1          D, one more than the number of description lines
//   lines 2 .. D    free description text
//   line D + 1      R, the number of steps plus one
//   line D + 2      skipped, whatever it holds
//   then R - 1      steps in run order: "Q,L" for a go step, "NQ,L" for a no-go step
//   after them      empty lines only (another line means the count is wrong)
//
// Lines end in CR LF or LF; the text is UTF-8 or else GB18030 (protocol_file_text.h). The file
// comes from outside, so every count and step is checked, as a whole field, before it is used,
// and so are the name and description its lines give (protocol_file_header.h): no longer than
// a protocol takes. A file larger than any protocol file is refused after reading its head.

#include "data/builtin_protocols.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kez {

// The most steps a file may announce. Longer files are refused: reading them took seconds and
// hundreds of megabytes, and such a protocol is slow to load in every window that shows it.
constexpr int MaxProtocolFileSteps = 9999;

struct ProtocolFileContents {
    QStringList description; // the D - 1 description lines
    QList<ProtocolStep> steps;
};

struct ProtocolFileRead {
    ProtocolFileContents contents; // on failure: what was read before the fault
    // Empty when the file was read whole; else what is wrong, naming the file and the line.
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads a protocol file's bytes. `fileName` only names the file in messages. Steps must be
// lights of `panelType`; the reading stops at the first fault.
ProtocolFileRead parseProtocolFile(const QByteArray& bytes, int panelType, const QString& fileName);

// Opens and reads the file at `path`; of a file too large to be a protocol file, only the head.
ProtocolFileRead readProtocolFile(const QString& path, int panelType);

// The file text for a description and steps, with CR LF line ends. Description lines are
// written as given, without line breaks inside them.
QByteArray formatProtocolFile(const QStringList& description, const QList<ProtocolStep>& steps);

} // namespace kez
