#pragma once
// The standard streams of the command-line programs. Everything a command prints for its caller
// goes through one device on the standard output, which remembers the first write the system
// refused (a full disk, a closed pipe end), so that a command never says "done" over output that
// did not arrive: the command table checks it after every command.

#include <QByteArrayView>
#include <QString>
#include <QTextStream>

namespace kez {

// The standard output as text (UTF-8).
QTextStream& standardOutput();

// The standard error as text; messages for the person at the terminal.
QTextStream& standardError();

// Writes `bytes` to the standard output after the text printed so far (a listing written in
// blocks, a file's bytes as they are). False once the standard output has refused a write.
bool writeStandardOutput(QByteArrayView bytes);

// Hands everything printed so far to the system. Empty when all of it arrived; otherwise the
// system's reason for the first write it refused ("No space left on device").
QString standardOutputFailure();

} // namespace kez
