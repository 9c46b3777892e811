#pragma once
// File names and folders of the files the operator saves: CSV exports and printed reports.

#include <QString>
#include <QStringList>

namespace kez {

// `name` made safe to use as one file name inside a chosen folder: path separators, control
// characters and ".." become '-', and a name of only dots or nothing becomes "-". Client names
// and other stored texts go through here before they name a file, so that no name can write
// into a sub-folder or outside the folder the operator chose.
QString safeFileName(const QString& name);

// The name a printed report gets when it is printed to a PDF file: client, report and what
// it covers (a test or a date), for example "Mia Lund Visual Analysis TestID-345.pdf".
QString printFileName(const QString& client, const QString& report, const QString& covering);

// Makes a folder (and its missing parents) for as long as a file dialog that starts in it is
// open: a dialog cannot start in a folder that does not exist. What was made is removed again
// when it is still empty at the end, so cancelling a dialog or saving elsewhere leaves the
// disk as it was, and the folder stays once a file was saved there.
class FolderForDialog {
public:
    explicit FolderForDialog(const QString& folder);
    ~FolderForDialog();
    FolderForDialog(const FolderForDialog&) = delete;
    FolderForDialog& operator=(const FolderForDialog&) = delete;

private:
    QStringList m_made; // deepest first
};

} // namespace kez
