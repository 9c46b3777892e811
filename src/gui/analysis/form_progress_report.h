#pragma once
// "Progress Report": how one client's results develop. The client's tests with ticks (tests
// without a hit start unticked), a mode filter, the progression of the average reaction time
// with its summary, the waterfall of distributions, the left - right difference of the
// visual field when the ticked tests share one protocol, colours, another client, a comment for the
// printout and printing. "This protocol" narrows the list to one protocol's tests and then the
// chart draws the series' baseline with its band of normal variation and the window states the
// last ticked test's change against the baseline.
//
// Use: OpenForClient(id, name) shows it modally; opened from a test, "this protocol" is that
// test's protocol and starts ticked. Pictures come from core/reports, the same
// drawing the printout and kezctl use.

#include "reports/report_page.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kez {

class ColourChooser;
class MessagePresenter;
class ReportPrinter;
class TFormUserBench;

class TFormProgressReport : public QDialog {
    Q_OBJECT

public:
    // `clientSearch` serves "Client Search"; `printer` and `colours` may be null (nothing is
    // printed; the window's own colour dialog).
    TFormProgressReport(QString connectionName, MessagePresenter& messages, TFormUserBench* clientSearch,
                        ReportPrinter* printer, ColourChooser* colours = nullptr, QWidget* parent = nullptr);
    ~TFormProgressReport() override;

    // Lists the client's tests and shows the window modally.
    // `fromTestId`: the test the report is opened from (0: none).
    void OpenForClient(qint64 clientId, const QString& clientName, qint64 fromTestId = 0);
    // The same without waiting: the window is shown modeless (tests, screenshots).
    void ShowForClient(qint64 clientId, const QString& clientName, qint64 fromTestId = 0);

    void FillProgressList();
    void DrawProgress();

    qint64 ProgressClientId = 0;
    int ProgressModeFilter = 0; // the entry of ComboBoxExMode whose condition applies
    // The protocol of "this protocol": the test's the report was opened from, else the client's
    // last test's (0: the client has no test).
    qint64 ProgressProtocolId = 0;
    QString ProgressProtocolName; // of ProgressProtocolId, as stored
    // The tests the user marked as the baseline of "this protocol"'s series; empty: its first
    // three. Another client or protocol starts from the first three again.
    std::vector<qint64> BaselineTests;
    QColor ChartColour{Qt::black};
    QColor WaterfallColour{Qt::black};

    const ProgressReport& report() const { return m_report; }
    // The page the Print button prints.
    QImage printedPage() const;

    QWidget* Panel2;
    QLabel* Label1;
    QLabel* LabelClient;
    QLabel* LabelNarrowList;
    QComboBox* ComboBoxExMode;
    QCheckBox* CheckBoxThisProtocol;
    QTreeWidget* ListView1;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* ImageProgress;
    QLabel* Label5;
    QLabel* Label6;
    QPushButton* ButtonChartColour;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* ImageWaterfall;
    QLabel* Label11;
    QLabel* Label12;
    QPushButton* ButtonWaterfallColour;
    QGroupBox* GroupBox1;
    QLabel* LabelFirst;
    QLabel* LabelLast;
    QLabel* LabelProgress;
    QGroupBox* GroupBoxChange; // "Change against the baseline"
    QLabel* LabelChange;
    QPushButton* ButtonMarkBaseline;       // the selected tests become the baseline
    QPushButton* ButtonFirstThreeBaseline; // back to the series' first three
    QLabel* LabelSides;                    // the side chart's title
    QLabel* ImageSides;                    // left - right of the ticked tests of one protocol
    QLabel* LabelSidesNote;                // why the side chart is not drawn
    QLabel* Label16;
    QPlainTextEdit* Memo1;
    QPushButton* ButtonPrint;
    QPushButton* ButtonChangeUser;
    QPushButton* ButtonExit;
    QColorDialog* ColorDialog1;

    void ButtonChangeUserClick();
    void ButtonChartColourClick();
    void ButtonWaterfallColourClick();
    void ButtonPrintClick();
    void ButtonMarkBaselineClick();
    void ButtonFirstThreeBaselineClick();

private:
    void buildControls();
    void setRunTimeCaptions();
    void fitListColumns();
    void prepareForClient(qint64 clientId, const QString& clientName, qint64 fromTestId);
    void updateProtocolCaption();
    void chooseProtocol(qint64 fromTestId);
    ProgressChange changeOfLastTicked(const std::vector<ProgressEntry>& entries);
    void showBaselineInList();

    QString m_connectionName;
    MessagePresenter& m_messages;
    TFormUserBench* m_clientSearch;
    ReportPrinter* m_printer;
    std::unique_ptr<ColourChooser> m_ownColours;
    ColourChooser* m_colours;
    ProgressReport m_report;
    bool m_filling = false;
};

} // namespace kez
