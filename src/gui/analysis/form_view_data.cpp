/*
 * Builds and runs a modeless window showing the analysis of one stored test, chosen by
 * ShownTestId. Every showing and every change of an option, colour or test goes through
 * RedrawAnalysis, which reads the test, runs analyseTest with the options currentOptions reads
 * from the controls, adds the test's standing and keeps the result in m_analysis for showAnalysis
 * to fill the labels, table and pictures. OpenForTest and the four navigation buttons only change
 * ShownTestId and leave the drawing to a show or a redraw. The heat map colours live in
 * ColourSwatch widgets edited through a ColourChooser, and printing draws from m_analysis rather
 * than from the widgets.
 */
#include "analysis/form_view_data.h"

#include "common/named_widget.h"

#include "analysis/colour_chooser.h"
#include "analysis/colour_swatch.h"
#include "analysis/report_printer.h"
#include "common/message_presenter.h"
#include "common/screen_fit.h"
#include "insights/change_reader.h"
#include "reports/change_statement.h"
#include "reports/chart_axes.h"
#include "reports/export_files.h"
#include "reports/field_diagram.h"
#include "reports/report_page.h"
#include "reports/stored_test.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kez {

namespace {

// The value labels' least width; showAnalysis widens them to fit their text but never below this.
constexpr int DataValueMinimumWidth = 120;

// A named, fixed-size label whose pixmap holds a picture.
QLabel* picture(const QString& name, QSize size) {
    QLabel* label = makeNamed<QLabel>(name);
    label->setFixedSize(size);
    return label;
}

} // namespace

// Without a chooser the window wraps its own ColorDialogHM in one and owns it, so m_colours is
// never null after construction; a chooser passed in is not owned.
TFormViewData::TFormViewData(QString connectionName, MessagePresenter& messages, ReportPrinter* printer,
                             ColourChooser* colours, QWidget* parent)
    : QDialog(parent), m_connectionName(std::move(connectionName)), m_messages(messages), m_printer(printer) {
    setObjectName(QStringLiteral("TFormViewData"));
    setModal(false);
    ColorDialogHM = makeNamed<QColorDialog>(QStringLiteral("ColorDialogHM"), this);
    if (!colours) {
        m_ownColours = std::make_unique<DialogColourChooser>(ColorDialogHM);
        colours = m_ownColours.get();
    }
    m_colours = colours;
    // Captions are set again on every show, from showEvent.
    buildControls();
    setRunTimeCaptions();
}

TFormViewData::~TFormViewData() = default;

void TFormViewData::buildControls() {
    // The helpers build the panels before the connections below, which need their widgets to
    // exist.
    PanelGrid = makeNamed<QWidget>(QStringLiteral("PanelGrid"), this);
    auto* grid = new QHBoxLayout(PanelGrid);
    // Left to right: data panel, step table, heat map above charts, visual field.
    grid->addWidget(buildDataPanel());

    GridTestData = makeNamed<QTableWidget>(QStringLiteral("GridTestData"));
    // Four columns, filled from m_analysis.steps with headings from stepListHeadings on each
    // showAnalysis.
    GridTestData->setColumnCount(4);
    GridTestData->verticalHeader()->hide();
    GridTestData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTestData->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridTestData->setFixedWidth(230);
    GridTestData->verticalHeader()->setDefaultSectionSize(18);
    // Column 1 gets 60 pixels and the others 52, inside the table's fixed 230.
    for (int c = 0; c < 4; ++c)
        GridTestData->setColumnWidth(c, c == 1 ? 60 : 52);
    grid->addWidget(GridTestData);

    auto* right = new QVBoxLayout;
    right->addWidget(buildHeatMapPanel());
    right->addWidget(buildChartsPanel());
    grid->addLayout(right);
    grid->addWidget(buildFieldPanel());

    ButtonPrint = namedButton(QStringLiteral("ButtonPrint"), tr("Print"));
    ButtonPrevTest = namedButton(QStringLiteral("ButtonPrevTest"), tr("Prev Test"));
    ButtonNextTest = namedButton(QStringLiteral("ButtonNextTest"), tr("Next Test"));
    ButtonPrevFromClint = namedButton(QStringLiteral("ButtonPrevFromClint"), tr("Prev By Client"));
    ButtonNextFromClient = namedButton(QStringLiteral("ButtonNextFromClient"), tr("Next By Client"));
    ButtonCancel = namedButton(QStringLiteral("ButtonCancel"), tr("Exit"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {ButtonPrint, ButtonPrevTest, ButtonNextTest, ButtonPrevFromClint, ButtonNextFromClient})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);

    auto* main = new QVBoxLayout(this);
    // On a laptop screen the window opens maximised and its picture scrolls; the buttons stay.
    main->addWidget(inScrollArea(PanelGrid));
    main->addLayout(buttons);

    connect(ButtonPrint, &QPushButton::clicked, this, &TFormViewData::ButtonPrintClick);
    connect(ButtonPrevTest, &QPushButton::clicked, this, &TFormViewData::ButtonPrevTestClick);
    connect(ButtonNextTest, &QPushButton::clicked, this, &TFormViewData::ButtonNextTestClick);
    connect(ButtonPrevFromClint, &QPushButton::clicked, this, &TFormViewData::ButtonPrevFromClintClick);
    connect(ButtonNextFromClient, &QPushButton::clicked, this, &TFormViewData::ButtonNextFromClientClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::close);
    // The swatches open the same colour editing as their Edit buttons.
    connect(ButtonEditMin, &QPushButton::clicked, this, &TFormViewData::ButtonEditMinClick);
    connect(PanelMin, &ColourSwatch::clicked, this, &TFormViewData::ButtonEditMinClick);
    connect(PanelCentre, &ColourSwatch::clicked, this, &TFormViewData::ButtonEditMinClick);
    connect(ButtonEditMax, &QPushButton::clicked, this, &TFormViewData::ButtonEditMaxClick);
    connect(PanelMax, &ColourSwatch::clicked, this, &TFormViewData::ButtonEditMaxClick);
    connect(ButtonEditTextColour, &QPushButton::clicked, this, &TFormViewData::ButtonEditTextColourClick);
    connect(PanelTextColour, &ColourSwatch::clicked, this, &TFormViewData::ButtonEditTextColourClick);
    // The index the signal carries is dropped, since RedrawAnalysis takes no argument.
    connect(ComboBoxExOverlay, &QComboBox::currentIndexChanged, this, &TFormViewData::RedrawAnalysis);
    // Each option redraws the whole analysis, as currentOptions reads all of them at once.
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             CheckBoxBlur, CheckBoxOverlay, RadioButtonMin, RadioButtonZero, RadioButtonRTMax,
             RadioButtonRTAve, RadioButtonFilterNormal, RadioButtonFilterAggressive})
        connect(option, &QAbstractButton::toggled, this, [this, option](bool on) {
            // A radio pair toggles twice; redraw once, for the button that came on.
            if (on || qobject_cast<QCheckBox*>(option))
                RedrawAnalysis();
        });
}

// One heading label and one value label per entry of dataPanelHeadings, in rows below the bold
// title; DataLabels keeps them in that order, and showAnalysis pairs it with m_analysis.panel by
// index.
QWidget* TFormViewData::buildDataPanel() {
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    layout->setVerticalSpacing(1);
    LabelB = makeNamed<QLabel>(QStringLiteral("LabelB"));
    QFont titleFont = LabelB->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    LabelB->setFont(titleFont);
    layout->addWidget(LabelB, 0, 0, 1, 3);
    int row = 1;
    int swatch = 0;
    const QStringList swatchHeadings{"Go Col", "NG Col", "RGB G1", "RGB G2", "RGB N1", "RGB N2"};
    for (const QString& heading : dataPanelHeadings()) {
        QString name = heading;
        // Names keep only letters and digits: "Go Col" gives LabelHeadingGoCol, LabelValueGoCol
        // and PanelColourGoCol.
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        auto* title = makeNamed<QLabel>(QStringLiteral("LabelHeading") + name);
        title->setText(heading);
        auto* value = makeNamed<QLabel>(QStringLiteral("LabelValue") + name);
        value->setMinimumWidth(DataValueMinimumWidth);
        layout->addWidget(title, row, 0);
        layout->addWidget(value, row, 1);
        DataLabels.push_back({title, value});
        // These headings also get a swatch in column 2; DataSwatches fills in heading order, and
        // showAnalysis reads index 0 as go, 1 as no-go and 2 to 5 as the custom colours.
        if (swatchHeadings.contains(heading)) {
            // White until showAnalysis gives it the test's colour.
            auto* s = new ColourSwatch(QStringLiteral("PanelColour") + name, Qt::white);
            s->setFixedSize(22, 14);
            layout->addWidget(s, row, 2);
            DataSwatches[swatch++] = s;
        }
        ++row;
    }
    // The comment block spans all three columns below the last heading.
    layout->addWidget(new QLabel(QStringLiteral("Comment:")), row++, 0, 1, 3);
    MemoComment = makeNamed<QPlainTextEdit>(QStringLiteral("MemoComment"));
    // Read only: the test's comment is shown here, not edited.
    MemoComment->setReadOnly(true);
    MemoComment->setFixedHeight(80);
    layout->addWidget(MemoComment, row, 0, 1, 3);
    // The empty row after the comment takes the spare height, keeping the rows packed at the top.
    layout->setRowStretch(row + 1, 1);
    return panel;
}

QWidget* TFormViewData::buildFieldPanel() {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    LabelField = makeNamed<QLabel>(QStringLiteral("LabelField"));
    LabelField->setText(tr("Visual Field"));
    layout->addWidget(LabelField);
    ImageField = picture(QStringLiteral("ImageField"), QSize(FieldDiagramWidth, FieldDiagramHeight));
    layout->addWidget(ImageField);
    LabelFieldLines = makeNamed<QLabel>(QStringLiteral("LabelFieldLines"));
    LabelFieldLines->setWordWrap(true);
    // Fixed to the diagram's width, so long lines wrap under it instead of widening the panel.
    LabelFieldLines->setFixedWidth(FieldDiagramWidth);
    layout->addWidget(LabelFieldLines);
    LabelStanding = makeNamed<QLabel>(QStringLiteral("LabelStanding"));
    LabelStanding->setWordWrap(true);
    LabelStanding->setFixedWidth(FieldDiagramWidth);
    layout->addWidget(LabelStanding);
    layout->addStretch();
    return panel;
}

QWidget* TFormViewData::buildHeatMapPanel() {
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    Label3 = makeNamed<QLabel>(QStringLiteral("Label3"));
    layout->addWidget(Label3, 0, 0);
    Image1 = picture(QStringLiteral("Image1"), QSize(HeatMap::Width, HeatMap::Height));
    // The picture spans rows 1 to 3, beside the legend and overlay boxes.
    layout->addWidget(Image1, 1, 0, 3, 1);

    GroupBoxHeatMap = makeNamed<QGroupBox>(QStringLiteral("GroupBoxHeatMap"));
    auto* legend = new QGridLayout(GroupBoxHeatMap);
    // All five legend swatches take m_analysis.legend's colours on every showAnalysis; the min and
    // max swatches are also what currentOptions reads as the heat map's end colours.
    PanelMin = new ColourSwatch(QStringLiteral("PanelMin"), QColor(0, 255, 0));
    PanelMinBlend = new ColourSwatch(QStringLiteral("PanelMinBlend"), Qt::white);
    PanelCentre = new ColourSwatch(QStringLiteral("PanelCentre"), Qt::white);
    PanelMaxBlend = new ColourSwatch(QStringLiteral("PanelMaxBlend"), Qt::white);
    PanelMax = new ColourSwatch(QStringLiteral("PanelMax"), QColor(255, 0, 0));
    PanelTextColour = new ColourSwatch(QStringLiteral("PanelTextColour"), Qt::black);
    ButtonEditMin = namedButton(QStringLiteral("ButtonEditMin"), tr("Edit"));
    ButtonEditMax = namedButton(QStringLiteral("ButtonEditMax"), tr("Edit"));
    ButtonEditTextColour = namedButton(QStringLiteral("ButtonEditTextColour"), tr("Edit"));
    const std::array<ColourSwatch*, 5> swatches{PanelMin, PanelMinBlend, PanelCentre, PanelMaxBlend,
                                                PanelMax};
    // Rows 0 to 4 run from min to max; only the min and max rows carry a caption and an Edit
    // button.
    for (int i = 0; i < 5; ++i) {
        swatches[i]->setFixedSize(34, 22);
        legend->addWidget(swatches[i], i, 0);
    }
    legend->addWidget(new QLabel(QStringLiteral("RT Min")), 0, 1);
    legend->addWidget(ButtonEditMin, 0, 2);
    legend->addWidget(new QLabel(QStringLiteral("RT Max")), 4, 1);
    legend->addWidget(ButtonEditMax, 4, 2);
    PanelTextColour->setFixedSize(34, 22);
    legend->addWidget(PanelTextColour, 5, 0);
    legend->addWidget(new QLabel(tr("Text")), 5, 1);
    legend->addWidget(ButtonEditTextColour, 5, 2);
    CheckBoxBlur = makeNamed<QCheckBox>(QStringLiteral("CheckBoxBlur"));
    legend->addWidget(CheckBoxBlur, 6, 0, 1, 3);
    layout->addWidget(GroupBoxHeatMap, 1, 1);

    GroupBoxOverlay = makeNamed<QGroupBox>(QStringLiteral("GroupBoxOverlay"));
    auto* overlay = new QVBoxLayout(GroupBoxOverlay);
    ComboBoxExOverlay = makeNamed<QComboBox>(QStringLiteral("ComboBoxExOverlay"));
    // currentOptions casts the combo's index straight back to a HeatStatistic, which these items'
    // order has to suit.
    for (HeatStatistic s : {HeatStatistic::Average, HeatStatistic::Lowest, HeatStatistic::Highest})
        ComboBoxExOverlay->addItem(heatStatisticCaption(s));
    LabelComboShow = makeNamed<QLabel>(QStringLiteral("LabelComboShow"));
    // Hidden except while printing, when it takes the combo's place with the combo's text.
    LabelComboShow->hide();
    CheckBoxOverlay = makeNamed<QCheckBox>(QStringLiteral("CheckBoxOverlay"));
    // Values are overlaid from the start.
    CheckBoxOverlay->setChecked(true);
    overlay->addWidget(ComboBoxExOverlay);
    overlay->addWidget(LabelComboShow);
    overlay->addWidget(CheckBoxOverlay);
    layout->addWidget(GroupBoxOverlay, 2, 1);
    layout->setRowStretch(3, 1);
    return panel;
}

QWidget* TFormViewData::buildChartsPanel() {
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    Label2 = makeNamed<QLabel>(QStringLiteral("Label2"));
    Label5 = makeNamed<QLabel>(QStringLiteral("Label5"));
    LabelMinimum = makeNamed<QLabel>(QStringLiteral("LabelMinimum"));
    Label8 = makeNamed<QLabel>(QStringLiteral("Label8"));
    // The charts come with their axes: the figures are wider and higher than the charts.
    const QSize timeFigure(ChartAxisLeft + ChartWidth + ChartAxisRight, ChartAxisTop + ChartHeight + ChartAxisBottom);
    // Shares the time figure's width but has its own bottom axis height.
    const QSize distributionFigure(timeFigure.width(), ChartAxisTop + ChartHeight + DistributionAxisBottom);
    Image2 = picture(QStringLiteral("Image2"), timeFigure);
    layout->addWidget(Label2, 0, 0, 1, 2);
    auto* axis = new QVBoxLayout;
    axis->setContentsMargins(0, 0, 0, ChartAxisBottom); // beside the chart, not its margins
    axis->addWidget(Label5);
    axis->addStretch();
    axis->addWidget(LabelMinimum);
    // The Max and Min captions stand left of the chart, at its top and bottom.
    layout->addLayout(axis, 1, 0);
    layout->addWidget(Image2, 1, 1);
    auto* under = new QHBoxLayout;
    under->setContentsMargins(ChartAxisLeft, 0, ChartAxisRight, 0); // under the chart, not its axis
    under->addWidget(new QLabel(QStringLiteral("0")));
    under->addStretch();
    // 0 sits under the chart's left end and Total Time under its right.
    under->addWidget(Label8);
    layout->addLayout(under, 2, 1);

    Label4 = makeNamed<QLabel>(QStringLiteral("Label4"));
    Image3 = picture(QStringLiteral("Image3"), distributionFigure);
    layout->addWidget(Label4, 3, 0, 1, 2);
    auto* axis3 = new QVBoxLayout;
    axis3->setContentsMargins(0, 0, 0, DistributionAxisBottom);
    axis3->addWidget(new QLabel(QStringLiteral("C")));
    axis3->addStretch();
    axis3->addWidget(new QLabel(QStringLiteral("0")));
    layout->addLayout(axis3, 4, 0);
    layout->addWidget(Image3, 4, 1); // its time axis, 0ms to 1200ms, is part of the picture

    // Builds a titled group with two radio buttons and writes them back into the members; the
    // first is checked before buildControls connects the toggled signals, so building triggers no
    // redraw.
    const auto pair = [](const QString& group, QGroupBox** box, const QString& a, QRadioButton** first,
                         const QString& b, QRadioButton** second) {
        *box = makeNamed<QGroupBox>(group);
        auto* l = new QVBoxLayout(*box);
        *first = makeNamed<QRadioButton>(a);
        *second = makeNamed<QRadioButton>(b);
        (*first)->setChecked(true);
        l->addWidget(*first);
        l->addWidget(*second);
    };
    pair(QStringLiteral("GroupBoxChart"), &GroupBoxChart, QStringLiteral("RadioButtonMin"), &RadioButtonMin,
         QStringLiteral("RadioButtonZero"), &RadioButtonZero);
    pair(QStringLiteral("GroupBoxMiss"), &GroupBoxMiss, QStringLiteral("RadioButtonRTMax"), &RadioButtonRTMax,
         QStringLiteral("RadioButtonRTAve"), &RadioButtonRTAve);
    pair(QStringLiteral("GroupBox1"), &GroupBox1, QStringLiteral("RadioButtonFilterNormal"),
         &RadioButtonFilterNormal, QStringLiteral("RadioButtonFilterAggressive"),
         &RadioButtonFilterAggressive);
    // These two captions are set only here; setRunTimeCaptions leaves them as they are.
    RadioButtonRTMax->setText(QStringLiteral("RT Max"));
    RadioButtonRTAve->setText(QStringLiteral("RT Ave"));
    auto* options = new QVBoxLayout;
    options->addWidget(GroupBoxChart);
    options->addWidget(GroupBoxMiss);
    options->addWidget(GroupBox1);
    options->addStretch();
    // The option groups take column 2 across all rows.
    layout->addLayout(options, 0, 2, 6, 1);
    layout->setColumnStretch(3, 1); // the axis texts stay under their charts
    return panel;
}

// Runs on every show, so the captions are refreshed each time the window appears.
void TFormViewData::setRunTimeCaptions() {
    setWindowTitle(tr("View Analysis"));
    Label3->setText(tr("Spatial Heat Map"));
    Label2->setText(tr("Reaction Time vs Time"));
    Label8->setText(tr("Total Time"));
    LabelMinimum->setText(tr("Min"));
    Label5->setText(tr("Max"));
    Label4->setText(tr("Reaction Time Distribution (Consistency)"));
    GroupBoxHeatMap->setTitle(tr("Heat Map"));
    ButtonEditMin->setText(tr("Edit"));
    ButtonEditMax->setText(tr("Edit"));
    ButtonEditTextColour->setText(tr("Edit"));
    CheckBoxBlur->setText(tr("Blur Heat Map"));
    GroupBoxOverlay->setTitle(tr("Data Overlay"));
    CheckBoxOverlay->setText(tr("Overlay Values"));
    GroupBoxChart->setTitle(tr("Graph Range"));
    RadioButtonMin->setText(tr("Down to RT Min"));
    RadioButtonZero->setText(tr("Down to Zero"));
    GroupBoxMiss->setTitle(tr("Show Miss As:"));
    GroupBox1->setTitle(tr("Average Filtering"));
    RadioButtonFilterNormal->setText(tr("Normal"));
    RadioButtonFilterAggressive->setText(tr("Aggressive"));
    ButtonPrint->setText(tr("Print"));
    ButtonPrevTest->setText(tr("Prev Test"));
    ButtonNextTest->setText(tr("Next Test"));
    ButtonPrevFromClint->setText(tr("Prev By Client"));
    ButtonNextFromClient->setText(tr("Next By Client"));
    ButtonCancel->setText(tr("Exit"));
}

void TFormViewData::OpenForTest(qint64 testId) {
    // Hidden first so that show() below counts as a new showing and showEvent redraws the new test
    // even when the window is already open.
    hide();
    ShownTestId = testId;
    {
        const QSignalBlocker quiet(ComboBoxExOverlay); // one redraw, at the show below
        // Each test opens with the first statistic.
        ComboBoxExOverlay->setCurrentIndex(0);
    }
    show();
    // Brought in front of other windows and given the focus.
    raise();
    activateWindow();
}

// Text that is not a whole number after trimming opens nothing; " 42 " opens test 42.
void TFormViewData::OpenForTestCell(const QString& testIdText) {
    bool ok = false;
    const qint64 id = testIdText.trimmed().toLongLong(&ok);
    if (ok)
        OpenForTest(id);
}

// One window is followed at a time: the old one's filter is removed before the new one's is
// installed, and null stops following.
void TFormViewData::FollowWindow(QWidget* window) {
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = window;
    if (window)
        window->installEventFilter(this);
}

// Closing or hiding the followed window closes this one; the event is still passed on to QDialog's
// filter rather than swallowed here.
bool TFormViewData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_followed && (event->type() == QEvent::Close || event->type() == QEvent::Hide))
        close();
    return QDialog::eventFilter(watched, event);
}

// Redrawn before the base handling, so the window appears with the current test drawn.
void TFormViewData::showEvent(QShowEvent* event) {
    setRunTimeCaptions();
    RedrawAnalysis();
    QDialog::showEvent(event);
}

AnalysisOptions TFormViewData::currentOptions() const {
    AnalysisOptions options;
    // An index of -1 (no current item) counts as the first statistic.
    options.heat.statistic = HeatStatistic(std::max(ComboBoxExOverlay->currentIndex(), 0));
    options.heat.minColour = PanelMin->colour();
    options.heat.maxColour = PanelMax->colour();
    options.heat.textColour = PanelTextColour->colour();
    options.heat.blur = CheckBoxBlur->isChecked();
    options.heat.overlay = CheckBoxOverlay->isChecked();
    // Each pair's first button is the default, and the second chooses the alternative.
    options.chart.floor = RadioButtonZero->isChecked() ? ChartFloor::Zero : ChartFloor::RtMin;
    options.chart.miss = RadioButtonRTAve->isChecked() ? MissValue::RtAve : MissValue::RtMax;
    options.chart.slewLimit = RadioButtonFilterAggressive->isChecked() ? 2 : 5;
    return options;
}

void TFormViewData::RedrawAnalysis() {
    QString error;
    std::optional<StoredTest> test =
        StoredTestReader(QSqlDatabase::database(m_connectionName, false)).read(ShownTestId, &error);
    const bool read = test.has_value();
    // A failed read is reported and an empty test carrying the shown id is analysed instead, so
    // the window still redraws and navigation keeps its place.
    if (!read) {
        m_messages.databaseError(this, error);
        test = StoredTest{};
        test->testId = ShownTestId;
    }
    m_analysis = analyseTest(*test, currentOptions());
    // The client id that Prev and Next By Client step through.
    ShownClientId = test->integer(QStringLiteral("ClientID"));
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // m_changeIndexFor remembers which connection the index was ensured for, so this runs once per
    // connection name, not on every redraw.
    if (m_changeIndexFor != m_connectionName) {
        // The figures read a protocol's tests by this index; an older file gets it once.
        ensureChangeIndex(db);
        m_changeIndexFor = m_connectionName;
    }
    if (read) { // one message is enough when the database fails
        // On success the standing's lines replace the analysis's; a failed read is reported and
        // leaves them as analyseTest made them.
        if (const std::optional<TestStanding> standing = ChangeReader(db).standing(ShownTestId, {}, &error))
            m_analysis.standingLines = standingLines(*standing);
        else
            m_messages.databaseError(this, error);
    }
    showAnalysis();
}

void TFormViewData::showAnalysis() {
    // The legend swatches take the analysis's five colours in min-to-max order.
    const std::array<ColourSwatch*, 5> legend{PanelMin, PanelMinBlend, PanelCentre, PanelMaxBlend, PanelMax};
    for (int i = 0; i < 5; ++i)
        legend[i]->setColour(m_analysis.legend[i]);

    LabelB->setText(m_analysis.title);
    // Bounded by both sizes, so only the entries matching a heading are filled.
    for (size_t i = 0; i < DataLabels.size() && i < m_analysis.panel.size(); ++i) {
        QLabel* value = DataLabels[i].second;
        value->setText(m_analysis.panel[i].second);
        // Never narrower than its text: a squeezed window must not cut a date's seconds or a
        // long test mode.
        value->setMinimumWidth(std::max(DataValueMinimumWidth, value->sizeHint().width()));
    }
    const DataPanelSwatches& s = m_analysis.swatches;
    // A test without a go or no-go colour shows that swatch in the window's own colour, so it
    // blends into the background.
    const QColor window = palette().color(QPalette::Window);
    DataSwatches[0]->setColour(s.go.value_or(window));
    DataSwatches[1]->setColour(s.noGo.value_or(window));
    for (int i = 0; i < 4; ++i)
        DataSwatches[2 + i]->setColour(s.custom[i]);
    MemoComment->setPlainText(m_analysis.comment);

    GridTestData->setUpdatesEnabled(false);
    // clearContents keeps the rows and headers; the row count is then set anew.
    GridTestData->clearContents();
    GridTestData->setHorizontalHeaderLabels(stepListHeadings());
    // Exactly one row per step; an empty row when the test has none.
    GridTestData->setRowCount(std::max<int>(int(m_analysis.steps.size()), 1));
    for (int r = 0; r < int(m_analysis.steps.size()); ++r) {
        for (int c = 0; c < 4; ++c)
            GridTestData->setItem(r, c, new QTableWidgetItem(m_analysis.steps[r][c]));
    }
    GridTestData->setUpdatesEnabled(true);

    LabelMinimum->setText(m_analysis.minimumCaption);
    // The pictures come ready-drawn in the analysis; only the pixmaps change here.
    Image1->setPixmap(QPixmap::fromImage(m_analysis.heatImage));
    Image2->setPixmap(QPixmap::fromImage(m_analysis.timeFigure));
    Image3->setPixmap(QPixmap::fromImage(m_analysis.distributionFigure));
    ImageField->setPixmap(QPixmap::fromImage(m_analysis.fieldImage));
    LabelFieldLines->setText(m_analysis.fieldLines.join(QLatin1Char('\n')));
    LabelStanding->setText(m_analysis.standingLines.join(QLatin1Char('\n')));
}

// Renders from m_analysis with the combo's current statistic; nothing is captured from the
// widgets.
QImage TFormViewData::printedPage() const {
    return renderAnalysisPage(m_analysis, currentOptions().heat.statistic);
}

// Steps to the previous id without asking the database; ids below 1 are never reached.
void TFormViewData::ButtonPrevTestClick() {
    if (ShownTestId > 1) {
        --ShownTestId;
        RedrawAnalysis();
    }
}

// The last id is asked on each click, so tests saved while the window is open become reachable; at
// the last id nothing changes.
void TFormViewData::ButtonNextTestClick() {
    QString error;
    const auto last = StoredTestReader(QSqlDatabase::database(m_connectionName, false)).lastTestId(&error);
    if (!last) {
        m_messages.databaseError(this, error);
        return;
    }
    LastTestId = *last;
    if (ShownTestId < LastTestId) {
        ++ShownTestId;
        RedrawAnalysis();
    }
}

// A value of 0 or less means the client has no later test and the window stays as it is; no value
// at all is a database error.
void TFormViewData::ButtonNextFromClientClick() {
    QString error;
    const auto next = StoredTestReader(QSqlDatabase::database(m_connectionName, false))
                          .nextTestOfClient(ShownClientId, ShownTestId, &error);
    if (!next)
        m_messages.databaseError(this, error);
    else if (*next > 0) {
        ShownTestId = *next;
        RedrawAnalysis();
    }
}

// As Next By Client, for the client's earlier test.
void TFormViewData::ButtonPrevFromClintClick() {
    QString error;
    const auto previous = StoredTestReader(QSqlDatabase::database(m_connectionName, false))
                              .previousTestOfClient(ShownClientId, ShownTestId, &error);
    if (!previous)
        m_messages.databaseError(this, error);
    else if (*previous > 0) {
        ShownTestId = *previous;
        RedrawAnalysis();
    }
}

// Without a printer the button does nothing.
void TFormViewData::ButtonPrintClick() {
    if (!m_printer)
        return;
    // The printout names the statistic where the window has its chooser.
    LabelComboShow->setText(ComboBoxExOverlay->currentText());
    ComboBoxExOverlay->hide();
    LabelComboShow->show();
    // The file name is built from the test's Client cell, the page's name and the id; test 42
    // gives TestID-42.
    m_printer->print(this, printedPage(), QString::fromLatin1(AnalysisPageTitle),
                     printFileName(m_analysis.test.cell(QStringLiteral("Client")),
                                   QStringLiteral("Visual Analysis"),
                                   QStringLiteral("TestID-%1").arg(ShownTestId)));
    // The chooser comes back once print returns.
    LabelComboShow->hide();
    ComboBoxExOverlay->show();
}

// Only a chosen colour redraws; RedrawAnalysis picks it up because currentOptions reads the
// swatches.
void TFormViewData::editSwatch(ColourSwatch* swatch) {
    if (const std::optional<QColor> chosen = m_colours->choose(this, swatch->colour())) {
        swatch->setColour(*chosen);
        RedrawAnalysis();
    }
}

// The min, max and text buttons and swatches each edit their own swatch through editSwatch.
void TFormViewData::ButtonEditMinClick() {
    editSwatch(PanelMin);
}
void TFormViewData::ButtonEditMaxClick() {
    editSwatch(PanelMax);
}
void TFormViewData::ButtonEditTextColourClick() {
    editSwatch(PanelTextColour);
}

} // namespace kez
