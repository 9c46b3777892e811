#pragma once
// "Edit User": creates a client or changes one. Not modal: the window that opened it stays
// usable beneath it. The Administrator (client 1) can be viewed but not saved.

#include "clients/client_record.h"
#include "clients/measures.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kez {

class MessagePresenter;

class TFormUserEdit : public QDialog {
    Q_OBJECT

public:
    explicit TFormUserEdit(MessagePresenter& messages, QWidget* parent = nullptr);

    // The connection (opened by the client search window) that every statement goes through.
    void UseConnection(const QString& connectionName);
    // Fills the objective list from the database; run once after the connection is set up.
    void LoadObjectives();
    // Fills the fields from `row`, or prepares a new client when there is none, and shows
    // the window without blocking its caller.
    void OpenClientEditor(const std::optional<ClientRecord>& row);

    UnitSystem unitSystem() const { return m_units; }
    // A test bench listens: the editor offers to save the client and put them on it at once.
    void OfferBench(bool offered);

    QLineEdit* EditUID;
    QRadioButton* RadioButtonFemale;
    QRadioButton* RadioButtonMale;
    QLineEdit* EditFirstName;
    QLineEdit* EditLastName;
    QDateTimeEdit* DateTimePickerDOB;
    QComboBox* ComboBoxObjective;
    // The spin boxes carry their own arrows: each stands for an edit and its up-down pair.
    QSpinBox* EditHeight;
    QSpinBox* EditHeightInch;
    QSpinBox* EditMass;
    QRadioButton* RadioButtonMetric;
    QRadioButton* RadioButtonImperial;
    QComboBox* ComboBoxCountry;
    QLineEdit* EditOccupation;
    QLineEdit* EditGroup;
    QLineEdit* EditPosition;
    QLineEdit* EditPhone1;
    QLineEdit* EditPhone2;
    QLineEdit* EditEmail;
    QPushButton* ButtonSaveUser;
    // "Save and Put on Bench": shown only while a bench listens (OfferBench).
    QPushButton* ButtonSaveToBench;
    QPushButton* ButtonCancel;

    QGroupBox* GroupBoxMandatory;
    QGroupBox* GroupBoxOptional;
    QLabel* LabelUID;
    QLabel* LabelGender;
    QLabel* LabelFirstName;
    QLabel* LabelLastName;
    QLabel* LabelBirthDate;
    QLabel* LabelObjective;
    QLabel* LabelHeight;
    QLabel* LabelMass;
    QLabel* LabelCountry;
    QLabel* LabelOccupation;
    QLabel* LabelGroup;
    QLabel* LabelPosition;
    QLabel* LabelPhone1;
    QLabel* LabelPhone2;
    QLabel* LabelEmail;
    QLabel* LabelHeightUnit;
    QLabel* LabelHeightInchUnit;
    QLabel* LabelMassUnit;

signals:
    // A client was written; `id` is its client id and `name` the first name, a blank and the
    // last name. The search list refreshes on this, the bench confirms it.
    void clientSaved(qint64 id, const QString& name);
    // The client was written and is wanted on the bench (after clientSaved).
    void clientForBench(const QString& clientId, const QString& name);

private:
    void buildControls();
    void UnitSystemClick();
    void ShowStoredMeasures();
    void ButtonSaveUserClick();
    void ButtonSaveToBenchClick();
    // Checks and writes the fields; the written client's id, or nothing (the operator was told).
    std::optional<qint64> saveClient();
    ClientRecord recordFromFields() const;

    MessagePresenter& m_messages;
    QString m_connectionName;
    // The row being edited; none while a new client is prepared.
    std::optional<ClientRecord> m_editing;
    // Height and mass in stored units (tenths) as last loaded or saved.
    StoredMeasures m_stored;
    // Changed by the user since ShowStoredMeasures filled the boxes.
    MeasuresEdited m_edited;
    UnitSystem m_units = UnitSystem::Metric;
};

} // namespace kez
