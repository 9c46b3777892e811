#pragma once
// The file questions of the results exports: a save dialog, a folder chooser and the overwrite
// question. Behind an interface so that window tests answer them without a modal box.

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <optional>

namespace kez {

class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;
    // The path the user confirmed, or nothing when the dialog was cancelled. The dialog starts
    // in `folder` even when it does not exist yet (the window makes it when it writes there).
    virtual std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title,
                                                  const QString& folder, const QString& fileName) = 0;
    // A folder for one file per test, or nothing when cancelled. Starts in `startFolder`,
    // which may not exist yet.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& prompt,
                                                const QString& startFolder) = 0;
    // "The result file already exists. Overwrite it?": true when the user answered Yes.
    virtual bool confirmOverwrite(QWidget* parent, const QString& path) = 0;
};

class QtExportDialogs : public ExportDialogs {
    Q_DECLARE_TR_FUNCTIONS(kez::QtExportDialogs)

public:
    std::optional<QString> chooseSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& fileName) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QString& prompt,
                                        const QString& startFolder) override;
    bool confirmOverwrite(QWidget* parent, const QString& path) override;
};

} // namespace kez
