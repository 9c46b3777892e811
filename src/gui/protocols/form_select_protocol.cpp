/*
 * Protocol search: a name filter and eight mode check boxes, grouped as standard, two-handed and
 * decision-making modes, form a request together with the bench's panel type, and the base
 * chooser's grid shows the rows. Each box carries its mode code as a "tag" property, and that code
 * is both its index into TypeFilter and the argument its toggle handler passes on. Each showing
 * reconnects, ticks every box without firing signals, sets every flag and runs one search. After
 * that, any change to the text or toggle of a box reruns it.
 */
#include "protocols/form_select_protocol.h"

#include "common/named_widget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kez {

namespace {

// A mode box carries its mode code as its tag.
QCheckBox* modeBox(const char* name, const char* caption, int modeCode) {
    auto* box = named(new QCheckBox(QLatin1String(caption)), name);
    // Stored as a dynamic property so the constructor can read the code back when wiring the
    // toggles.
    box->setProperty("tag", modeCode);
    return box;
}

// The trailing stretch keeps a shorter group's boxes at the top when the groups stand side by side
// at the height of the tallest.
QGroupBox* group(const char* name, const QString& caption, std::initializer_list<QCheckBox*> boxes) {
    auto* box = named(new QGroupBox(caption), name);
    auto* layout = new QVBoxLayout(box);
    for (QCheckBox* check : boxes)
        layout->addWidget(check);
    layout->addStretch();
    return box;
}

} // namespace

TFormSelectProtocol::TFormSelectProtocol(MessagePresenter& messages, QString databaseFile,
                                         std::function<int()> benchPanelType, QWidget* parent,
                                         const QString& connectionName)
    : ProtocolChooser(messages, std::move(databaseFile), std::move(benchPanelType), connectionName, parent) {
    setObjectName(QStringLiteral("FormSelectProtocol"));
    buildControls();

    // Every change to the text reruns the full search, including text set by code, since this is
    // textChanged.
    connect(Edit1, &QLineEdit::textChanged, this, &TFormSelectProtocol::RunProtocolSearch);
    for (QCheckBox* box : modeBoxes()) {
        // The code is captured by value, so each lambda passes its own box's index.
        const int code = box->property("tag").toInt();
        connect(box, &QCheckBox::toggled, this, [this, code](bool checked) { ModeBoxClick(code, checked); });
    }
}

void TFormSelectProtocol::buildControls() {
    setWindowTitle(tr("Protocol Search"));
    Label1 = named(new QLabel(tr("Type part of name to refine search")), "Label1");
    Edit1 = named(new QLineEdit, "Edit1");
    ButtonSelect->setText(tr("Select Protocol"));
    // Codes 0 to 7 must stay distinct and below SearchModeCount, because ModeBoxClick uses them
    // directly as std::array indexes, which are not bounds-checked.
    CheckBoxProactive = modeBox("CheckBoxProactive", "Proactive", 0);
    CheckBoxReactive = modeBox("CheckBoxReactive", "Reactive", 1);
    CheckBoxReactiveRandom = modeBox("CheckBoxReactiveRandom", "Reactive Random", 2);
    CheckBoxProactiveSimultaneous = modeBox("CheckBoxProactiveSimultaneous", "Proactive Simultaneous", 3);
    CheckBoxReactiveSimultaneous = modeBox("CheckBoxReactiveSimultaneous", "Reactive Simultaneous", 4);
    CheckBoxReactiveRandomSimultaneous =
        modeBox("CheckBoxReactiveRandomSimultaneous", "Reactive Random Simultaneous", 5);
    CheckBoxReactiveGNG = modeBox("CheckBoxReactiveGNG", "Reactive Go No-Go", 6);
    CheckBoxReactiveRandomGNG = modeBox("CheckBoxReactiveRandomGNG", "Reactive Random Go No-Go", 7);
    GroupBoxSimple = group("GroupBoxSimple", tr("Search Standard Protocols"),
                           {CheckBoxProactive, CheckBoxReactive, CheckBoxReactiveRandom});
    GroupBoxSimultaneous = group(
        "GroupBoxSimultaneous", tr("Search 2 Handed Protocols"),
        {CheckBoxProactiveSimultaneous, CheckBoxReactiveSimultaneous, CheckBoxReactiveRandomSimultaneous});
    GroupBoxGNG = group("GroupBoxGNG", tr("Search Decision Making Protocols"),
                        {CheckBoxReactiveGNG, CheckBoxReactiveRandomGNG});

    auto* filter = new QHBoxLayout;
    filter->addWidget(Label1);
    filter->addWidget(Edit1, 1);
    auto* modes = new QHBoxLayout;
    modes->addWidget(GroupBoxSimple);
    modes->addWidget(GroupBoxSimultaneous);
    modes->addWidget(GroupBoxGNG);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonSelect);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addLayout(modes);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(900, 520);
}

QList<QCheckBox*> TFormSelectProtocol::modeBoxes() const {
    // The same eight boxes in code order; both the constructor and FormShow walk this list, so a
    // new box must be added here too.
    return {CheckBoxProactive,
            CheckBoxReactive,
            CheckBoxReactiveRandom,
            CheckBoxProactiveSimultaneous,
            CheckBoxReactiveSimultaneous,
            CheckBoxReactiveRandomSimultaneous,
            CheckBoxReactiveGNG,
            CheckBoxReactiveRandomGNG};
}

void TFormSelectProtocol::FormShow() {
    beginShowing();
    // Every mode box is ticked again at each showing; the name text is kept.
    for (QCheckBox* box : modeBoxes()) {
        // Blocked so that ticking eight boxes does not run eight searches; TypeFilter is filled
        // next to match.
        const QSignalBlocker blocker(box);
        box->setChecked(true);
    }
    TypeFilter.fill(true);
    RunProtocolSearch();
}

void TFormSelectProtocol::ModeBoxClick(int modeCode, bool checked) {
    // The flag is set before searching, so the request sees the new state.
    TypeFilter[modeCode] = checked;
    RunProtocolSearch();
}

void TFormSelectProtocol::RunProtocolSearch() {
    // The panel type is read anew at every search, so a change on the bench is picked up by the
    // next keystroke or toggle.
    showResults(buildProtocolSearchQuery(ProtocolSearchRequest{benchPanelType(), Edit1->text(), TypeFilter},
                                         dialect()));
}

} // namespace kez
