#pragma once
// "Preset Search": picks one of the installed presets for the bench's panel type, by mode.
//
// Use: exec(). When a preset was chosen, protocolChosen(id) has been emitted (before the
// window closes) and ChosenProtocolId() holds the id; otherwise it is empty. The caller
// loads that protocol onto the bench and leaves any testing-program batch.

#include "data/bound_statement.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kez {

class MessagePresenter;

class TFormSelectPreset : public QDialog {
    Q_OBJECT

public:
    // `benchPanelType` is read at each search (0 KEZ80, 1 KEZ32P, 2 KEZ32L).
    TFormSelectPreset(MessagePresenter& messages, QString databaseFile, std::function<int()> benchPanelType,
                      QWidget* parent = nullptr,
                      const QString& connectionName = QStringLiteral("kez_preset_search"));
    ~TFormSelectPreset() override;

    std::optional<int> ChosenProtocolId() const { return m_chosen; }

    void RunPresetSearch();

    QLabel* LabelPresetMode;
    QComboBox* ComboBoxExMode; // "All Protocols", then the eight modes in code order
    QTableView* DBGrid1;
    QPushButton* ButtonSelect;
    QPushButton* ButtonCancel;

signals:
    void protocolChosen(int protocolId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void ButtonSelectClick();

    MessagePresenter& m_messages;
    QString m_databaseFile;
    std::function<int()> m_benchPanelType;
    QString m_connectionName;
    QSqlQueryModel* m_model;
    // The statement last run, so an unchanged choice does not run it again; cleared at showing.
    std::optional<BoundStatement> m_lastPresetQuery;
    std::optional<int> m_chosen;
};

} // namespace kez
