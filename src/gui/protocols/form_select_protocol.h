#pragma once
// "Protocol Search": picks one of the user's own protocols for the bench's panel type, by
// part of its name and by test mode.
// Use as any ProtocolChooser.

#include "protocols/protocol_chooser.h"
#include "protocols/protocol_search_query.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kez {

class TFormSelectProtocol : public ProtocolChooser {
    Q_OBJECT

public:
    // `benchPanelType` is read at each showing and search (0 KEZ80, 1 KEZ32P, 2 KEZ32L).
    TFormSelectProtocol(MessagePresenter& messages, QString databaseFile, std::function<int()> benchPanelType,
                        QWidget* parent = nullptr,
                        const QString& connectionName = QStringLiteral("kez_protocol_search"));
    // One flag per mode code, mirroring the eight mode boxes.
    std::array<bool, SearchModeCount> TypeFilter{};

    void RunProtocolSearch();

    QLabel* Label1;
    QLineEdit* Edit1;
    QGroupBox* GroupBoxSimple;
    QCheckBox* CheckBoxProactive;
    QCheckBox* CheckBoxReactive;
    QCheckBox* CheckBoxReactiveRandom;
    QGroupBox* GroupBoxSimultaneous;
    QCheckBox* CheckBoxProactiveSimultaneous;
    QCheckBox* CheckBoxReactiveSimultaneous;
    QCheckBox* CheckBoxReactiveRandomSimultaneous;
    QGroupBox* GroupBoxGNG;
    QCheckBox* CheckBoxReactiveGNG;
    QCheckBox* CheckBoxReactiveRandomGNG;

protected:
    void FormShow() override;

private:
    void buildControls();
    void ModeBoxClick(int modeCode, bool checked);
    QList<QCheckBox*> modeBoxes() const;
};

} // namespace kez
