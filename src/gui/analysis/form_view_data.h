#pragma once
// "View Analysis": one stored test as a picture. The data panel and step list, the heat map of
// the test's panel with its legend, the two charts, the visual field; options that redraw at once; stepping to
// the previous or next test (of all, or of the same client); colour edits; printing.
//
// Use: OpenForTest(id) (or OpenForTestCell with the results row's "TestID" text). The window is
// modeless; FollowWindow(resultsWindow) closes it whenever the results window closes. Every
// picture comes from core/reports, the same drawing the printout and kezctl use.

#include "reports/test_analysis.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kez {

class ColourChooser;
class ColourSwatch;
class MessagePresenter;
class ReportPrinter;

class TFormViewData : public QDialog {
    Q_OBJECT

public:
    // `connectionName`: an open connection to the database. `colours` and `printer` may be
    // null: the window's own colour dialog and nothing printed then.
    TFormViewData(QString connectionName, MessagePresenter& messages, ReportPrinter* printer,
                  ColourChooser* colours = nullptr, QWidget* parent = nullptr);
    ~TFormViewData() override;

    // Shows the test (modeless), with "Average RT" chosen again.
    void OpenForTest(qint64 testId);
    // As OpenForTest for the results row's "TestID" text; nothing happens when it is empty.
    void OpenForTestCell(const QString& testIdText);
    // Closes this window whenever `window` closes or hides.
    void FollowWindow(QWidget* window);

    void RedrawAnalysis();
    qint64 ShownTestId = 0;
    qint64 ShownClientId = 0;
    qint64 LastTestId = 0;

    // What the window shows now (the same the printout shows).
    const TestAnalysis& analysis() const { return m_analysis; }
    AnalysisOptions currentOptions() const;
    // The page the Print button prints.
    QImage printedPage() const;

    QWidget* PanelGrid;
    QLabel* LabelB;
    std::vector<std::pair<QLabel*, QLabel*>> DataLabels; // heading and value, in the panel's order
    std::array<ColourSwatch*, 6> DataSwatches;           // Go Col, NG Col, RGB G1, G2, N1, N2
    QPlainTextEdit* MemoComment;
    QTableWidget* GridTestData;
    QGroupBox* GroupBoxHeatMap;
    QLabel* Label3;
    QLabel* Image1;
    ColourSwatch* PanelMin;
    ColourSwatch* PanelMinBlend;
    ColourSwatch* PanelCentre;
    ColourSwatch* PanelMaxBlend;
    ColourSwatch* PanelMax;
    ColourSwatch* PanelTextColour;
    QPushButton* ButtonEditMin;
    QPushButton* ButtonEditMax;
    QPushButton* ButtonEditTextColour;
    QCheckBox* CheckBoxBlur;
    QGroupBox* GroupBoxOverlay;
    QComboBox* ComboBoxExOverlay;
    QLabel* LabelComboShow;
    QCheckBox* CheckBoxOverlay;
    QLabel* Label2;
    QLabel* Image2;
    QLabel* Label5;
    QLabel* LabelMinimum;
    QLabel* Label8;
    QLabel* Label4;
    QLabel* Image3;
    QGroupBox* GroupBoxChart;
    QRadioButton* RadioButtonMin;
    QRadioButton* RadioButtonZero;
    QGroupBox* GroupBoxMiss;
    QRadioButton* RadioButtonRTMax;
    QRadioButton* RadioButtonRTAve;
    QLabel* LabelField;      // "Visual Field"
    QLabel* ImageField;      // the halves, quadrants and rings in the heat map's colours
    QLabel* LabelFieldLines; // one line per finding: the sides, the misses, the ring trend
    QLabel* LabelStanding;   // the change against the baseline, "faster than" the clinic
    QGroupBox* GroupBox1;
    QRadioButton* RadioButtonFilterNormal;
    QRadioButton* RadioButtonFilterAggressive;
    QPushButton* ButtonPrint;
    QPushButton* ButtonPrevTest;
    QPushButton* ButtonNextTest;
    QPushButton* ButtonPrevFromClint;
    QPushButton* ButtonNextFromClient;
    QPushButton* ButtonCancel;
    QColorDialog* ColorDialogHM;

    void ButtonPrevTestClick();
    void ButtonNextTestClick();
    void ButtonPrevFromClintClick();
    void ButtonNextFromClientClick();
    void ButtonPrintClick();
    void ButtonEditMinClick();
    void ButtonEditMaxClick();
    void ButtonEditTextColourClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildDataPanel();
    QWidget* buildHeatMapPanel();
    QWidget* buildChartsPanel();
    QWidget* buildFieldPanel();
    void setRunTimeCaptions();
    void editSwatch(ColourSwatch* swatch);
    void showAnalysis();

    QString m_connectionName;
    MessagePresenter& m_messages;
    ReportPrinter* m_printer;
    std::unique_ptr<ColourChooser> m_ownColours;
    ColourChooser* m_colours;
    TestAnalysis m_analysis;
    QWidget* m_followed = nullptr;
    QString m_changeIndexFor; // the connection the change index was made on
};

} // namespace kez
