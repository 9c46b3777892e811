#pragma once
// "User Search": the one window through which a client or an administrator is chosen.
//
// Use: SetAdminMode(...), exec(); then, if SelectionMade(), take SelectedName() and
// SelectedId() (both empty after Clear). exec() is modal over the parent window only, so
// the client editor it opens stays usable beside it.

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kez {

class MessagePresenter;
class TFormUserEdit;

class TFormUserBench : public QDialog {
    Q_OBJECT

public:
    TFormUserBench(MessagePresenter& messages, TFormUserEdit& editor, QWidget* parent = nullptr,
                   const QString& connectionName = QStringLiteral("kez_client_search"));
    ~TFormUserBench() override;

    // Once, after the database file was found: opens the window's own connection (shared
    // with the editor). Until it succeeds the list stays empty. Returns SearchReady().
    bool SetUpDatabase(const QString& databaseFile);
    bool SearchReady() const { return m_searchReady; }

    void SetAdminMode(bool adminMode) { m_adminMode = adminMode; }
    bool AdminMode() const { return m_adminMode; }

    bool SelectionMade() const { return m_selectionMade; }
    QString SelectedName() const { return m_selectedName; }
    QString SelectedId() const { return m_selectedId; }

    // Re-runs the list for the search text, sort key and order.
    void RefreshClientList();

    QLabel* LabelSearch;
    QLineEdit* EditSearch;
    QLabel* LabelSortBy;
    QComboBox* ComboBoxExSortBy;
    QLabel* LabelSortOrder;
    QComboBox* ComboBoxExSortOrder;
    QTableView* DBGrid1;
    QPushButton* ButtonSelectUser;
    QPushButton* ButtonClearUser;
    QPushButton* ButtonCreateNewUser;
    QPushButton* ButtonEdit;
    QPushButton* ButtonCancel;
    QPushButton* ButtonDelete; // never shown: clients are never deleted

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void FormShow();
    void ButtonSelectUserClick();
    void ButtonClearUserClick();
    void ButtonEditClick();
    void ButtonCreateNewUserClick();
    int selectedRow() const;

    MessagePresenter& m_messages;
    TFormUserEdit& m_editor;
    QString m_connectionName;
    QSqlQueryModel* m_model;
    bool m_searchReady = false;
    bool m_adminMode = false;
    bool m_selectionMade = false;
    QString m_selectedName;
    QString m_selectedId;
};

// What a caller gets back from the search window.
struct ClientChoice {
    QString name; // first name, a blank, last name; empty after Clear
    QString id;   // client id as decimal text; empty after Clear
};

// Shows `search` in client or administrator mode, modal over the window `over` (the window
// that asks; null: the search window's own parent), which it blocks until it closes. Returns
// the choice (empty texts when the operator pressed Clear), or nothing when the window was
// left without a choice, or was already open for another caller (its mode stays as it is).
std::optional<ClientChoice> chooseClient(TFormUserBench& search, bool adminMode, QWidget* over = nullptr);

} // namespace kez
