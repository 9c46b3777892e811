#include "reports/export_files.h"

#include <QDir>
#include <QFileInfo>

namespace kez {

QString safeFileName(const QString& name) {
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\');
        safe += separator || c.category() == QChar::Other_Control ? QLatin1Char('-') : c;
    }
    // Harmless once no separator is left, but a name must never read as a way up.
    safe.replace(QStringLiteral(".."), QStringLiteral("-"));
    if (safe.isEmpty() || safe == QLatin1String("."))
        return QStringLiteral("-");
    return safe;
}

QString printFileName(const QString& client, const QString& report, const QString& covering) {
    QStringList parts;
    for (const QString& part : {client.trimmed(), report, covering}) {
        if (!part.isEmpty())
            parts << part;
    }
    return safeFileName(parts.join(QLatin1Char(' '))) + QStringLiteral(".pdf");
}

FolderForDialog::FolderForDialog(const QString& folder) {
    QString missing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(missing)) {
        m_made << missing;
        const QString parent = QFileInfo(missing).path();
        if (parent == missing)
            break;
        missing = parent;
    }
    // A folder that cannot be made leaves the dialog where the system puts it.
    if (!m_made.isEmpty())
        QDir().mkpath(folder);
}

FolderForDialog::~FolderForDialog() {
    // rmdir removes only empty folders: one that received a file stays, with its parents.
    for (const QString& folder : m_made) {
        if (QFileInfo::exists(folder) && !QDir().rmdir(folder))
            break;
    }
}

} // namespace kez
