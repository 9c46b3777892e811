/*
 * Preset search: a combo box of preset modes and the bench's panel type make a search statement,
 * and the base chooser's grid shows the rows. Each showing reconnects through beginShowing,
 * forgets the last statement, puts the combo back on its first entry without firing its signal,
 * and searches once. After that a mode change reruns the search, but a statement equal to the last
 * one run is skipped.
 */
#include "protocols/form_select_preset.h"

#include "common/named_widget.h"
#include "protocols/protocol_search_query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

TFormSelectPreset::TFormSelectPreset(MessagePresenter& messages, QString databaseFile,
                                     std::function<int()> benchPanelType, QWidget* parent,
                                     const QString& connectionName)
    : ProtocolChooser(messages, std::move(databaseFile), std::move(benchPanelType), connectionName, parent) {
    setObjectName(QStringLiteral("FormSelectPreset"));
    buildControls();
    // Connected after buildControls, because addItems there moves the empty combo from -1 to 0 and
    // would otherwise start a search before any showing.
    connect(ComboBoxExMode, &QComboBox::currentIndexChanged, this, &TFormSelectPreset::RunPresetSearch);
}

void TFormSelectPreset::buildControls() {
    setWindowTitle(tr("Preset Search"));
    LabelPresetMode = named(new QLabel(tr("Preset Mode")), "LabelPresetMode");
    ComboBoxExMode = named(new QComboBox, "ComboBoxExMode");
    ButtonSelect->setText(tr("Select Preset"));
    ComboBoxExMode->addItems(presetModeEntries());
    ComboBoxExMode->setMaxVisibleItems(ComboBoxExMode->count()); // every entry at once

    auto* mode = new QHBoxLayout;
    mode->addWidget(LabelPresetMode);
    mode->addWidget(ComboBoxExMode);
    mode->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mode);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

void TFormSelectPreset::FormShow() {
    beginShowing();
    // Cleared before the search so the first search of every showing runs, even when its statement
    // equals the last showing's.
    m_lastPresetQuery.reset();
    {
        const QSignalBlocker blocker(ComboBoxExMode);
        ComboBoxExMode->setCurrentIndex(0);
    }
    RunPresetSearch();
}

void TFormSelectPreset::RunPresetSearch() {
    const BoundStatement statement =
        buildPresetSearchQuery(benchPanelType(), std::max(0, ComboBoxExMode->currentIndex()), dialect());
    if (statement == m_lastPresetQuery)
        return;
    m_lastPresetQuery = statement;
    showResults(statement);
}

} // namespace kez
