#pragma once
// What the protocol and preset search windows share: their own database connection, a grid of
// protocols fed from a search (columns capped in width), and the choice of one protocol.
//
// Use: exec(). When a protocol was chosen, protocolChosen(id) has been emitted (before the
// window closes) and ChosenProtocolId() holds the id; otherwise it is empty. The caller loads
// that protocol onto the bench and leaves any testing-program batch.

#include "data/bound_statement.h"
#include "data/sql_dialect.h"

#include <QDialog>
#include <functional>
#include <optional>

class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kez {

class MessagePresenter;

// No column is drawn wider than this; a long description is cut.
constexpr int MaxProtocolColumnWidth = 250;

class ProtocolChooser : public QDialog {
    Q_OBJECT

public:
    ~ProtocolChooser() override;

    std::optional<int> ChosenProtocolId() const { return m_chosen; }

    QTableView* DBGrid1;
    QPushButton* ButtonSelect;
    QPushButton* ButtonCancel;

signals:
    void protocolChosen(int protocolId);

protected:
    // The statements' dialect of the chooser's connection.
    SqlDialect dialect() const { return SqlDialect::of(QSqlDatabase::database(m_connectionName, false)); }
    // `benchPanelType` is read at each search (0 KEZ80, 1 KEZ32P, 2 KEZ32L).
    ProtocolChooser(MessagePresenter& messages, QString databaseFile, std::function<int()> benchPanelType,
                    QString connectionName, QWidget* parent);

    // Runs at every showing (not for a window brought back from being minimised).
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* event) override;

    // The start of a showing: forgets the last choice and connects (a failure is shown).
    void beginShowing();
    // Lists the statement's rows in the grid; does nothing without a connection.
    void showResults(const BoundStatement& statement);
    int benchPanelType() const { return m_benchPanelType(); }

private:
    void ButtonSelectClick();

    MessagePresenter& m_messages;
    QString m_databaseFile;
    std::function<int()> m_benchPanelType;
    QString m_connectionName;
    QSqlQueryModel* m_model;
    std::optional<int> m_chosen;
};

} // namespace kez
