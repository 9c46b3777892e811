#pragma once
// The about box: the program's, the database's and the database engine's versions over a
// plain picture.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kez {

class TFormAbout : public QDialog {
    Q_OBJECT

public:
    static constexpr int PictureWidth = 342;
    static constexpr int PictureHeight = 224;

    explicit TFormAbout(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* LabelEHCT = nullptr;
    QLabel* LabelVersionKEZ = nullptr;
    QLabel* LabelVersionDB = nullptr;
    QLabel* LabelVersionDBCore = nullptr;
    QPushButton* ButtonOK = nullptr;

    // The captions the operator reads, with the engine's version; run each time it is shown.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

// The version of the SQLite library the program runs with, e.g. "3.40.1"; empty when unknown.
QString sqliteLibraryVersion();

} // namespace kez
