#pragma once
// The one way the trainer writes CSV files (test exports, the results table, testing program
// reports): lines end in CR LF, fields are joined by the settings' separator (", " or "; "),
// values stay unquoted and each stays one field on one line, texts are UTF-8 without a
// byte-order mark.
//
// Quoting cannot help here: the separator carries a blank, and a field that begins with a
// blank is not read as quoted by CSV readers. So a value is made safe instead: a line break
// inside it becomes a blank, and the separator's own character becomes the other separator's
// character (a comma in a comment becomes a semicolon when the separator is the comma).

#include "settings/whole_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace kez {

class CsvLineWriter {
public:
    // `separator` is ", " or "; " (SettingsRecord::csvSeparator()).
    explicit CsvLineWriter(QString separator);

    const QString& separator() const { return m_separator; }
    // The value as it may stand in one field.
    QString field(const QString& value) const;
    // The fields made safe, joined by the separator, ended by CR LF.
    QString line(const QStringList& values) const;
    // The same line as UTF-8 bytes, added to `out`: the bytes of line(values).toUtf8(), written
    // without the texts in between (a listing of a million tests is written this way).
    void appendLine(QByteArray& out, const QStringList& values) const;
    // A line written a field at a time (a table of a million rows, without a text per cell):
    // each field as UTF-8 made safe as field() makes it, the separator before all but the first,
    // then the line's end.
    void appendField(QByteArray& out, QStringView value, bool first) const;
    void appendField(QByteArray& out, QLatin1StringView value, bool first) const;
    static void appendLineEnd(QByteArray& out) { out += "\r\n"; }

private:
    template <typename Char>
    void appendSafe(QByteArray& out, bool separated, const Char* begin, const Char* end) const;

    QString m_separator;
    QByteArray m_separatorUtf8;
    QChar m_separatorChar;
    QChar m_replacementChar;
};

// Collects lines and writes them out as one file.
class CsvDocument {
public:
    explicit CsvDocument(QString separator) : m_writer(std::move(separator)) {}

    const CsvLineWriter& writer() const { return m_writer; }
    void addLine(const QStringList& values) { m_text += m_writer.line(values); }
    // A line written as it stands (a heading or an empty line), ended by CR LF.
    void addRawLine(const QString& text) { m_text += text + QStringLiteral("\r\n"); }

    const QString& text() const { return m_text; }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    CsvLineWriter m_writer;
    QString m_text;
};

// Writes lines straight to a file, for exports too large to hold in memory (a table of a
// million tests). The file appears whole on commit() or not at all.
class CsvFileWriter {
public:
    explicit CsvFileWriter(QString separator);
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter&) = delete;
    CsvFileWriter& operator=(const CsvFileWriter&) = delete;

    // False with a message that names the file and the cause in *error.
    bool open(const QString& path, QString* error);
    void addLine(const QStringList& values);
    // A line written a field at a time into lineBuffer() with lineWriter()'s appendField, then
    // ended with endLine().
    const CsvLineWriter& lineWriter() const { return m_writer; }
    QByteArray& lineBuffer() { return m_pending; }
    void endLine();
    // Makes the file appear; false (nothing written) with the cause in *error.
    bool commit(QString* error);

private:
    // Hands what is pending to the file once it makes a block.
    void writeFullBlock();

    CsvLineWriter m_writer;
    std::unique_ptr<WholeFileWriter> m_file;
    QByteArray m_pending;
};

} // namespace kez
