/*
 * Shows where a running testing program stands as three wrapped lines in a filled group box that
 * starts hidden. follow() connects the program's standingChanged signal so each change re-reads
 * program.standing() and passes it to showStanding(), which also runs once straight away.
 * showStanding() turns the standing into stage, place and next texts through describeStanding()
 * and shows the box only while the standing has a step.
 */
#include "programs/program_standing_panel.h"

#include "programs/testing_program.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kez {

namespace {

QLabel* line(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // A long English line takes a second line rather than losing its end.
    label->setWordWrap(true);
    return label;
}

} // namespace

ProgramStandingPanel::ProgramStandingPanel(QWidget* parent) : QGroupBox(tr("Testing Program"), parent) {
    setObjectName(QStringLiteral("GroupBoxProgramStanding"));
    // It lies over other controls of the bench: its own face hides them.
    setAutoFillBackground(true);
    // The filled background takes the button colour instead of the window colour, so the box reads
    // as one solid face over whatever lies beneath it.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    // The stage line is the only bold one; the place and next lines keep the default font.
    LabelProgramStage = line(this, "LabelProgramStage");
    QFont bold = LabelProgramStage->font();
    bold.setBold(true);
    LabelProgramStage->setFont(bold);
    LabelProgramPlace = line(this, "LabelProgramPlace");
    LabelProgramNext = line(this, "LabelProgramNext");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 6, 4);
    layout->setSpacing(1);
    layout->addWidget(LabelProgramStage);
    layout->addWidget(LabelProgramPlace);
    layout->addWidget(LabelProgramNext);
    layout->addStretch();
    // The box stays hidden until showStanding() receives a standing with a step other than None.
    hide();
}

void ProgramStandingPanel::follow(const TestingProgram& program) {
    // The lambda reads program.standing() at signal time rather than taking a value from the
    // signal, so it always shows the program's latest standing.
    connect(&program, &TestingProgram::standingChanged, this,
            [this, &program] { showStanding(program.standing()); });
    // The first showing comes from the current standing, without waiting for the next change.
    showStanding(program.standing());
}

void ProgramStandingPanel::showStanding(const ProgramStanding& standing) {
    const ProgramStandingText text = describeStanding(standing);
    LabelProgramStage->setText(text.stage);
    LabelProgramPlace->setText(text.place);
    LabelProgramNext->setText(text.next);
    // A standing whose step is None hides the whole box, even though its texts are still written
    // into the labels.
    setVisible(standing.step != ProgramStanding::Step::None);
}

} // namespace kez
