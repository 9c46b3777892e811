#include "csv_writer.h"

#include <QSaveFile>

namespace kez {

CsvLineWriter::CsvLineWriter(QString separator) : m_separator(std::move(separator)) {
    m_separatorChar = m_separator.isEmpty() ? QChar(u',') : m_separator.front();
    m_replacementChar = m_separatorChar == u';' ? QChar(u',') : QChar(u';');
}

QString CsvLineWriter::field(const QString& value) const {
    QString cleaned = value;
    cleaned.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : cleaned) {
        if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
        else if (c == m_separatorChar)
            c = m_replacementChar;
    }
    return cleaned;
}

QString CsvLineWriter::line(const QStringList& values) const {
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += m_separator;
        text += field(values[i]);
    }
    return text + QStringLiteral("\r\n");
}

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace kez
