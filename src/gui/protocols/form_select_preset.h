#pragma once
// "Preset Search": picks one of the installed presets for the bench's panel type, by mode.
// Use as any ProtocolChooser.

#include "protocols/protocol_chooser.h"

class QComboBox;
class QLabel;

namespace kez {

class TFormSelectPreset : public ProtocolChooser {
    Q_OBJECT

public:
    // `benchPanelType` is read at each search (0 KEZ80, 1 KEZ32P, 2 KEZ32L).
    TFormSelectPreset(MessagePresenter& messages, QString databaseFile, std::function<int()> benchPanelType,
                      QWidget* parent = nullptr,
                      const QString& connectionName = QStringLiteral("kez_preset_search"));
    void RunPresetSearch();

    QLabel* LabelPresetMode;
    QComboBox* ComboBoxExMode; // "All Protocols", then the eight modes in code order

protected:
    void FormShow() override;

private:
    void buildControls();

    // The statement last run, so an unchanged choice does not run it again; cleared at showing.
    std::optional<BoundStatement> m_lastPresetQuery;
};

} // namespace kez
