#pragma once
// "Protocol Search": picks one of the user's own protocols for the bench's panel type, by
// part of its name and by test mode.
//
// Use: exec(). When a protocol was chosen, protocolChosen(id) has been emitted (before the
// window closes) and ChosenProtocolId() holds the id; otherwise it is empty. The caller
// loads that protocol onto the bench and leaves any testing-program batch.

#include "protocols/protocol_search_query.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kez {

class MessagePresenter;

class TFormSelectProtocol : public QDialog {
    Q_OBJECT

public:
    // `benchPanelType` is read at each showing and search (0 KEZ80, 1 KEZ32P, 2 KEZ32L).
    TFormSelectProtocol(MessagePresenter& messages, QString databaseFile, std::function<int()> benchPanelType,
                        QWidget* parent = nullptr,
                        const QString& connectionName = QStringLiteral("kez_protocol_search"));
    ~TFormSelectProtocol() override;

    std::optional<int> ChosenProtocolId() const { return m_chosen; }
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
    void ModeBoxClick(int modeCode, bool checked);
    void ButtonSelectClick();
    QList<QCheckBox*> modeBoxes() const;

    MessagePresenter& m_messages;
    QString m_databaseFile;
    std::function<int()> m_benchPanelType;
    QString m_connectionName;
    QSqlQueryModel* m_model;
    std::optional<int> m_chosen;
};

} // namespace kez
