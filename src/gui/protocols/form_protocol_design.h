#pragma once
// "Protocol Design Bench": composes a protocol by clicking lights on a picture of the panel,
// by random generation or by importing a protocol file, sets its parameters and hands it to
// the store dialog. The design itself lives in ProtocolDesign; this window renders it.
//
// Use: showFor(panelType), then exec() modally from the bench.

#include "protocols/protocol_design.h"

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace kez {

class DesignDialogs;
class LightShape;
class MessagePresenter;
class TFormStoreProtocolInfo;

// Where a light sits in the design picture of a panel type (x, y inside the picture), or
// nothing when the panel type does not show it.
std::optional<QPoint> designLightPosition(int panelType, int q, int l);

// The fill of a light used `useCount` times: face colour, lime, green, aqua, teal, yellow, red.
QColor designUseColour(int useCount, const QColor& faceColour);

class TFormProtocol_Design : public QDialog {
    Q_OBJECT

public:
    // `connectionName`: the bench's open database connection; `protocolsFolder`: where the
    // file dialog starts; `loadProtocol` puts a stored protocol on the bench (Save And Select).
    TFormProtocol_Design(MessagePresenter& messages, DesignDialogs& dialogs, QString connectionName,
                         QString protocolsFolder, std::function<void(int)> loadProtocol, std::uint32_t seed,
                         QWidget* parent = nullptr);

    // Prepares a fresh showing for the bench's panel type.
    void showFor(int panelType);

    ProtocolDesign& design() { return m_design; }
    TFormStoreProtocolInfo* storeDialog() const { return m_store; }
    LightShape* light(int q, int l) const { return m_lights[q - 1][l - 1]; }
    LightShape* offsetCircle(int dx, int dy) const { return m_offsetCircles[(dy + 2) * 5 + dx + 2]; }

    // File and Sequence menu commands, also reached by the buttons.
    void MenuFileNewClick();
    void ImportProtocolFile();
    void SaveToDatabaseClick();
    void MenuPanelClearClick();
    void MenuRandomNewCellsClick();
    void MenuRandomFillCellsClick();
    void ButtonDeleteClick();

    QMenuBar* MenuBar;
    QMenu* MenuFile;
    QAction* MenuFileNew;
    QAction* MenuFileOpen;
    QAction* MenuSaveToDatabase;
    QAction* MenuFileExit;
    QMenu* MenuSequencer;
    QAction* MenuPanelClear;
    QAction* MenuRandomNewCells;
    QAction* MenuRandomFillCells;

    QWidget* PanelPicture;
    QTableWidget* GridProtocol;
    QLabel* LabelNumberofLights;
    QLabel* LabelNumberofLightsValue;
    QLabel* LEDStatus;
    QGroupBox* DBGroupGridEditOptions;
    QRadioButton* RadioAppend;
    QRadioButton* RadioInsert;
    QRadioButton* RadioReplace;
    QPushButton* ButtonDelete;

    QGroupBox* GroupBoxMode;
    QComboBox* DBComboBoxExMode;
    QGroupBox* DBGroupBoxFixedTimeInterval;
    QLineEdit* MaskEditIBL;
    QSpinBox* UpDownIBL;
    QGroupBox* DBGroupBoxRandomTimeInterval;
    QLabel* LabelTIMinD;
    QLabel* LabelTIMaxD;
    QLineEdit* MaskEditIBLFrom;
    QSpinBox* UpDownIBLFrom;
    QLineEdit* MaskEditIBLTo;
    QSpinBox* UpDownIBLTo;
    QGroupBox* DBGroupBoxIntensity;
    QSlider* DBTrackBarIntensity;

    QGroupBox* DBGroupBoxGoColor;
    std::array<QRadioButton*, 5> GoButtons{}; // DBRadioButtonRed .. DBRadioButtonUserColor2
    std::array<LightShape*, 5> GoSwatches{};  // DBPanelGoRed .. DBCustomColor2
    QPushButton* DBColorPick1;
    QPushButton* DBColorPick2;
    QGroupBox* DBGroupBoxNGColor;
    std::array<QRadioButton*, 5> NoGoButtons{}; // DBRadioButtonNGRed .. DBRadioButtonNGUserColor2
    std::array<LightShape*, 5> NoGoSwatches{};  // DBPanelNGRed .. DBNGCustomColor2
    QPushButton* DBColorPickNG1;
    QPushButton* DBColorPickNG2;

    QGroupBox* DBGroupBoxSecondTarget;
    QLabel* DBOffsetValue;
    QGroupBox* DBGroupBoxGNG;
    QRadioButton* DBRadioButtonModeGo;
    QRadioButton* DBRadioButtonModeNoGo;
    QGroupBox* DBGroupBoxLegend;

    QPushButton* ButtonImport;
    QPushButton* ButtonSaveToDatabase;
    QPushButton* ButtonCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QWidget* buildPicture();
    QWidget* buildGridSide();
    QWidget* buildParameters();
    QGroupBox* buildColourBox(bool noGo);
    QGroupBox* buildAdjacency();
    QGroupBox* buildLegend();
    static QStringList legendTexts();
    void connectHandlers();
    void setCaptions();

    // Renders the model.
    void showDesign();
    void showGrid();
    void paintLight(int q, int l);
    void arrangeForMode();
    void showColours();
    void showAdjacency();

    void LightMouseDown(LightShape* shape, Qt::MouseButton button);
    void ModeChange(int index);
    void OffsetMouseDown(LightShape* shape);
    void GoColourClick(int choice);
    void NoGoColourClick(int choice);
    void PickCustomColour(bool noGo, int index);
    // Asks to save a modified design first. False: the operator cancelled, or left the store
    // dialog without storing.
    bool settleChanges();
    // Opens the store dialog modal to this window and waits for it (Yes to the question).
    // True when the design was stored, or was empty and so had nothing to store.
    bool saveBeforeGoingOn();
    QRadioButton* editModeButton(GridEditMode mode) const;

    MessagePresenter& m_messages;
    DesignDialogs& m_dialogs;
    QString m_protocolsFolder;
    std::function<void(int)> m_loadProtocol;
    ProtocolDesign m_design;
    TFormStoreProtocolInfo* m_store = nullptr;
    std::array<std::array<LightShape*, 20>, 4> m_lights{};
    std::array<LightShape*, 25> m_offsetCircles{};
    bool m_rendering = false;    // the window is being updated from the model, not by the operator
    bool m_savingToGoOn = false; // the store dialog was opened by the save question, not by Save
};

} // namespace kez
