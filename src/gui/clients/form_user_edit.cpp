/*
 * Implements the client editor dialog. It builds a required group and an optional group of fields,
 * fills them from a record or with defaults for a new client, and saves through the client store
 * on the connection set by UseConnection. Height and mass are kept as stored values in m_stored,
 * and the spin boxes show them in the chosen unit system. m_edited records which of the two the
 * user touched, so measuresToSave can tell typed values from values that were only shown. Both
 * save buttons write the record and emit clientSaved; Save and Put on Bench then also emits
 * clientForBench with the id and name. Until LoadObjectives fills the objective list, no objective
 * can be picked.
 */
#include "clients/form_user_edit.h"

#include "clients/client_store.h"
#include "clients/client_validation.h"
#include "clients/country_names.h"
#include "common/date_box.h"
#include "common/message_presenter.h"
#include "common/named_widget.h"
#include "data/unix_time.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kez {

namespace {

QLabel* label(const char* name, const QString& caption) {
    return named(new QLabel(caption), name);
}

QSpinBox* spin(const char* name, int maximum) {
    auto* box = named(new QSpinBox, name);
    // Every spin box starts at 0; the maximum counts in whatever unit is shown, for example inches
    // 0 to 11.
    box->setRange(0, maximum);
    return box;
}

} // namespace

TFormUserEdit::TFormUserEdit(MessagePresenter& messages, QWidget* parent)
    : QDialog(parent), m_messages(messages) {
    setObjectName(QStringLiteral("FormUserEdit"));
    buildControls();
    // The window starts metric; the unit system then stays as last chosen.
    RadioButtonMetric->setChecked(true);
    // The inch field is shown only with imperial units.
    LabelHeightInchUnit->hide();
    EditHeightInch->hide();

    connect(RadioButtonMetric, &QRadioButton::toggled, this, &TFormUserEdit::UnitSystemClick);
    // Either height box marks the height as edited; the mass has its own flag.
    for (QSpinBox* height : {EditHeight, EditHeightInch})
        connect(height, &QSpinBox::valueChanged, this, [this] { m_edited.height = true; });
    connect(EditMass, &QSpinBox::valueChanged, this, [this] { m_edited.mass = true; });
    connect(ButtonSaveUser, &QPushButton::clicked, this, &TFormUserEdit::ButtonSaveUserClick);
    connect(ButtonSaveToBench, &QPushButton::clicked, this, &TFormUserEdit::ButtonSaveToBenchClick);
    // Exit only closes the window: nothing is saved and no signal is sent.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
}

void TFormUserEdit::buildControls() {
    setWindowTitle(tr("Edit User"));

    EditUID = named(new QLineEdit, "EditUID");
    // The id is shown but never typed; it comes from the record or from the next-id guess.
    EditUID->setReadOnly(true);
    RadioButtonFemale = named(new QRadioButton(tr("Female")), "RadioButtonFemale");
    RadioButtonMale = named(new QRadioButton(tr("Male")), "RadioButtonMale");
    EditFirstName = named(new QLineEdit, "EditFirstName");
    EditLastName = named(new QLineEdit, "EditLastName");
    DateTimePickerDOB = named(new TypableDateEdit, "DateTimePickerDOB");
    ComboBoxObjective = named(new QComboBox, "ComboBoxObjective");
    // The placeholder shows while the index is -1, that is, with no objective chosen.
    ComboBoxObjective->setPlaceholderText(QStringLiteral("Please Select"));

    EditHeight = spin("EditHeight", 255);
    EditHeightInch = spin("EditHeightInch", 11);
    EditMass = spin("EditMass", 999);
    RadioButtonMetric = named(new QRadioButton(QStringLiteral("cm, Kg")), "RadioButtonMetric");
    RadioButtonImperial = named(new QRadioButton(QStringLiteral("ft in, lb")), "RadioButtonImperial");
    ComboBoxCountry = named(new QComboBox, "ComboBoxCountry");
    ComboBoxCountry->addItems(countryNames());
    // An index of -1 leaves no country chosen; a saved record then gets country 0.
    ComboBoxCountry->setCurrentIndex(-1);
    EditOccupation = named(new QLineEdit, "EditOccupation");
    EditGroup = named(new QLineEdit, "EditGroup");
    EditPosition = named(new QLineEdit, "EditPosition");
    EditPhone1 = named(new QLineEdit, "EditPhone1");
    EditPhone2 = named(new QLineEdit, "EditPhone2");
    EditEmail = named(new QLineEdit, "EditEmail");
    ButtonSaveUser = named(new QPushButton(tr("Save User To Database")), "ButtonSaveUser");
    ButtonSaveToBench = named(new QPushButton(tr("Save and Put on Bench")), "ButtonSaveToBench");
    ButtonSaveToBench->setToolTip(tr("Saves the client and puts them on the test bench, ready for a test."));
    // The button stays hidden until OfferBench(true) is called.
    ButtonSaveToBench->hide();
    ButtonCancel = named(new QPushButton(tr("Exit")), "ButtonCancel");

    LabelUID = label("LabelUID", tr("User ID"));
    LabelGender = label("LabelGender", tr("Gender"));
    LabelFirstName = label("LabelFirstName", tr("First Name"));
    LabelLastName = label("LabelLastName", tr("Last Name"));
    LabelBirthDate = label("LabelBirthDate", tr("Date of Birth"));
    LabelObjective = label("LabelObjective", tr("Objective"));
    LabelHeight = label("LabelHeight", tr("Height"));
    LabelMass = label("LabelMass", tr("Weight"));
    LabelCountry = label("LabelCountry", tr("Country"));
    LabelOccupation = label("LabelOccupation", tr("Occupation"));
    LabelGroup = label("LabelGroup", tr("Group/Team"));
    LabelPosition = label("LabelPosition", tr("Position"));
    LabelPhone1 = label("LabelPhone1", tr("Phone 1"));
    LabelPhone2 = label("LabelPhone2", tr("Phone 2"));
    LabelEmail = label("LabelEmail", tr("Email"));
    LabelHeightUnit = label("LabelHeightUnit", QStringLiteral("cm"));
    LabelHeightInchUnit = label("LabelHeightInchUnit", QStringLiteral("in"));
    LabelMassUnit = label("LabelMassUnit", QStringLiteral("Kg"));

    GroupBoxMandatory = named(new QGroupBox(tr("Required")), "GroupBoxMandatory");
    auto* mandatory = new QGridLayout(GroupBoxMandatory);
    // Radio buttons are exclusive per parent widget: gender and units get one each.
    auto* genderBox = new QWidget;
    auto* gender = new QHBoxLayout(genderBox);
    gender->setContentsMargins(0, 0, 0, 0);
    gender->addWidget(RadioButtonFemale);
    gender->addWidget(RadioButtonMale);
    gender->addStretch();
    const std::pair<QLabel*, QWidget*> mandatoryRows[] = {{LabelUID, EditUID},
                                                          {LabelFirstName, EditFirstName},
                                                          {LabelLastName, EditLastName},
                                                          {LabelBirthDate, DateTimePickerDOB},
                                                          {LabelObjective, ComboBoxObjective}};
    // The ID row comes first and gender is placed at row 1, so the remaining required rows start
    // at grid row 2.
    mandatory->addWidget(mandatoryRows[0].first, 0, 0);
    mandatory->addWidget(mandatoryRows[0].second, 0, 1);
    mandatory->addWidget(LabelGender, 1, 0);
    mandatory->addWidget(genderBox, 1, 1);
    // Indexes 1 to 4 go to grid rows 2 to 5; for example, the objective at index 4 lands in row 5.
    for (int i = 1; i < 5; ++i) {
        mandatory->addWidget(mandatoryRows[i].first, i + 1, 0);
        mandatory->addWidget(mandatoryRows[i].second, i + 1, 1);
    }

    GroupBoxOptional = named(new QGroupBox(tr("Optional")), "GroupBoxOptional");
    auto* optional = new QGridLayout(GroupBoxOptional);
    auto* height = new QHBoxLayout;
    height->addWidget(EditHeight);
    height->addWidget(LabelHeightUnit);
    height->addWidget(EditHeightInch);
    height->addWidget(LabelHeightInchUnit);
    height->addStretch();
    auto* mass = new QHBoxLayout;
    mass->addWidget(EditMass);
    mass->addWidget(LabelMassUnit);
    mass->addStretch();
    auto* units = new QWidget;
    auto* unitsLayout = new QHBoxLayout(units);
    unitsLayout->setContentsMargins(0, 0, 0, 0);
    unitsLayout->addWidget(RadioButtonMetric);
    unitsLayout->addWidget(RadioButtonImperial);
    unitsLayout->addStretch();
    optional->addWidget(LabelHeight, 0, 0);
    optional->addLayout(height, 0, 1);
    optional->addWidget(LabelMass, 1, 0);
    optional->addLayout(mass, 1, 1);
    // The unit choice sits in column 1 under the measures, with no caption beside it.
    optional->addWidget(units, 2, 1);
    const std::pair<QLabel*, QWidget*> optionalRows[] = {
        {LabelCountry, ComboBoxCountry}, {LabelOccupation, EditOccupation}, {LabelGroup, EditGroup},
        {LabelPosition, EditPosition},   {LabelPhone1, EditPhone1},         {LabelPhone2, EditPhone2},
        {LabelEmail, EditEmail}};
    // Rows 0 to 2 hold height, mass and units, so the seven remaining optional rows fill grid rows
    // 3 to 9.
    int row = 3;
    for (const auto& [caption, field] : optionalRows) {
        optional->addWidget(caption, row, 0);
        optional->addWidget(field, row, 1);
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSaveUser);
    buttons->addWidget(ButtonSaveToBench);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBoxMandatory);
    layout->addWidget(GroupBoxOptional);
    layout->addLayout(buttons);
}

void TFormUserEdit::UseConnection(const QString& connectionName) {
    m_connectionName = connectionName;
}

void TFormUserEdit::OfferBench(bool offered) {
    ButtonSaveToBench->setVisible(offered);
}

void TFormUserEdit::LoadObjectives() {
    // The list is cleared first, so a failed load leaves it empty rather than stale.
    ComboBoxObjective->clear();
    const ObjectiveList objectives =
        loadObjectiveDescriptions(QSqlDatabase::database(m_connectionName, false));
    if (!objectives.error.isEmpty()) {
        m_messages.databaseError(this, objectives.error);
        return;
    }
    ComboBoxObjective->addItems(objectives.descriptions);
    // No objective is preselected after a load.
    ComboBoxObjective->setCurrentIndex(-1);
}

void TFormUserEdit::OpenClientEditor(const std::optional<ClientRecord>& row) {
    // The record is kept so that a save updates it; nullopt makes the save an insert.
    m_editing = row;
    if (row) {
        EditUID->setText(QString::number(row->id));
    } else {
        // The id the client will most likely get; the saved id comes from the insert itself.
        const NextClientId next = peekNextClientId(QSqlDatabase::database(m_connectionName, false));
        if (!next.error.isEmpty())
            m_messages.databaseError(this, next.error);
        // A failed guess, or an id that is not positive, leaves the field blank.
        EditUID->setText(next.id > 0 ? QString::number(next.id) : QString());
    }
    // The window is shown, raised and focused even when it is already open, and every field is
    // then refilled, so unsaved typing is discarded.
    show();
    raise();
    activateWindow();

    const ClientRecord shown = row.value_or(ClientRecord{});
    (row && shown.gender != 1 ? RadioButtonFemale : RadioButtonMale)->setChecked(true);
    EditFirstName->setText(shown.firstName);
    EditLastName->setText(shown.lastName);
    DateTimePickerDOB->setDateTime(row ? FromUnixSeconds(shown.dateOfBirth) : newClientDefaultBirth());
    // Objective and country ids are 1-based in the record and 0-based in the boxes; for example,
    // objective 3 selects the third entry, and 0 gives -1, which means no choice.
    ComboBoxObjective->setCurrentIndex(row ? shown.objectiveId - 1 : -1);
    // The stored measures, not the boxes, are the source; ShowStoredMeasures converts them to the
    // chosen units.
    m_stored = {double(shown.height), double(shown.mass)};
    ShowStoredMeasures();
    ComboBoxCountry->setCurrentIndex(row ? shown.country - 1 : -1);
    EditOccupation->setText(shown.occupation);
    EditGroup->setText(shown.group);
    EditPosition->setText(shown.position);
    EditPhone1->setText(shown.phone1);
    EditPhone2->setText(shown.phone2);
    EditEmail->setText(shown.email);
    // The administrator's record can be viewed, but neither button can save it.
    ButtonSaveUser->setEnabled(!(row && row->id == AdministratorClientId));
    ButtonSaveToBench->setEnabled(ButtonSaveUser->isEnabled());
}

void TFormUserEdit::UnitSystemClick() {
    m_units = RadioButtonMetric->isChecked() ? UnitSystem::Metric : UnitSystem::Imperial;
    const bool imperial = m_units == UnitSystem::Imperial;
    LabelHeightUnit->setText(imperial ? QStringLiteral("ft") : QStringLiteral("cm"));
    LabelMassUnit->setText(imperial ? QStringLiteral("lb") : QStringLiteral("Kg"));
    EditHeightInch->setVisible(imperial);
    LabelHeightInchUnit->setVisible(imperial);
    // Recomputed from the record as loaded or last saved: unsaved typing is replaced.
    ShowStoredMeasures();
}

void TFormUserEdit::ShowStoredMeasures() {
    const DisplayedMeasures shown = displayedFromStored(m_units, m_stored);
    EditHeight->setValue(shown.heightMain);
    EditHeightInch->setValue(shown.heightInches);
    EditMass->setValue(shown.mass);
    // The flags are cleared after the setValue calls, whose valueChanged signals set them, so
    // showing stored values never counts as an edit.
    m_edited = {};
}

ClientRecord TFormUserEdit::recordFromFields() const {
    // The record starts from the loaded one, so values not on the form, such as the id and the
    // creation time, carry over.
    ClientRecord record = m_editing.value_or(ClientRecord{});
    // Female is stored as 0 and anything else as 1.
    record.gender = RadioButtonFemale->isChecked() ? 0 : 1;
    record.firstName = EditFirstName->text();
    record.lastName = EditLastName->text();
    record.dateOfBirth = ToUnixSeconds(DateTimePickerDOB->dateTime());
    // An index of -1 would give 0; saveClient passes the index to missingMandatoryField before
    // this runs.
    record.objectiveId = ComboBoxObjective->currentIndex() + 1;
    // m_stored has just been updated from the boxes by saveClient, and storedInteger turns it back
    // into the record's integer fields.
    record.height = storedInteger(m_stored.height);
    record.mass = storedInteger(m_stored.mass);
    record.country = ComboBoxCountry->currentIndex() + 1; // 0 when none was chosen
    record.occupation = EditOccupation->text();
    record.group = EditGroup->text();
    record.position = EditPosition->text();
    record.phone1 = EditPhone1->text();
    record.phone2 = EditPhone2->text();
    record.email = EditEmail->text();
    return record;
}

void TFormUserEdit::ButtonSaveUserClick() {
    // The window closes only on a successful save; on failure the message has already been shown
    // and the form stays open.
    if (saveClient())
        close();
}

void TFormUserEdit::ButtonSaveToBenchClick() {
    const std::optional<qint64> id = saveClient();
    if (!id)
        return;
    // The name as the client search gives it: first name, a blank, last name.
    const QString name = EditFirstName->text() + QLatin1Char(' ') + EditLastName->text();
    // The editor is closed before clientForBench is emitted, so listeners find it already closed.
    close();
    emit clientForBench(QString::number(*id), name);
}

std::optional<qint64> TFormUserEdit::saveClient() {
    // These checks run before any measure is converted, so a refused save leaves m_stored as it
    // was.
    if (const auto missing = missingMandatoryField(EditFirstName->text(), EditLastName->text(),
                                                   ComboBoxObjective->currentIndex())) {
        m_messages.inform(this, missing->caption, missing->text);
        return std::nullopt;
    }
    // m_stored is updated before the write, so after a failed write it already holds the boxes'
    // values for the next try.
    m_stored = measuresToSave(m_units, m_stored,
                              {EditHeight->value(), EditHeightInch->value(), EditMass->value()}, m_edited);
    ClientRecord record = recordFromFields();
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_editing) {
        if (const QString error = updateClient(db, record); !error.isEmpty()) {
            m_messages.databaseError(this, error);
            return std::nullopt;
        }
    } else {
        // The creation time is set only on insert; an update keeps the loaded one.
        record.creation = ToUnixSeconds(QDateTime::currentDateTime());
        const InsertedClient inserted = insertClient(db, record);
        if (!inserted.error.isEmpty()) {
            m_messages.databaseError(this, inserted.error);
            return std::nullopt;
        }
        // The id comes from the insert, not from the guess shown in EditUID.
        record.id = inserted.id;
    }
    // This is emitted on both insert and update, and it makes the search list reload.
    emit clientSaved(record.id, record.firstName + QLatin1Char(' ') + record.lastName);
    return record.id;
}

} // namespace kez
