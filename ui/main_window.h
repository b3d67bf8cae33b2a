// TForm1, the borderless main window: title and version, the link indicator, the menu of six
// picture buttons, four pages (Scan, How To Use, Check Settings, Change Settings with its
// tabs) and eighteen skinned buttons, each of which sends its number to the dispatcher
// FuncControl. The window owns the dispatcher's state and the one DeviceConfig/DeviceLink.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/link_events.h"
#include "device/serial_port.h"
#include "platform/link_port.h"
#include "platform/sleeper.h"
#include "ui/manual_reset_event.h"
#include "ui/model/choice_lists.h"
#include "ui/model/message_catalogue.h"
#include "ui/model/settings_report.h"
#include "ui/skin_button.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace vfd {

class ConfigPage;
class Dialogs;
class TForm4;
struct InitLists;

inline constexpr int kMenuEntries = 6;
inline constexpr int kButtonTableEntries = 18;
inline constexpr size_t kCurrentPortMaxChars = 15;  // the port name field holds 16 bytes

// Menu positions (MenuControl indexes) and the page MenuControl(6) shows first.
enum MenuIndex : int {
  kMenuScan = 0,
  kMenuHowTo = 1,
  kMenuCheck = 2,
  kMenuChange = 3,
  kMenuHelp = 4,
  kMenuExit = 5,
  kMenuIndexPage = 6,
};

// Dispatcher codes, the positions in the button table.
enum FuncCode : int {
  kFuncAutoScan = 0,
  kFuncConnect = 1,
  kFuncDisconnect = 2,
  kFuncSetToDevice = 3,
  kFuncGetFromDevice = 4,
  kFuncExportSettings = 5,
  kFuncImportSettings = 6,
  kFuncFontGet = 7,
  kFuncFontSet = 8,
  kFuncFontExport = 9,
  kFuncFontImport = 10,
  kFuncFontErase = 11,
  kFuncEncryption = 12,
  kFuncOpenBin = 13,
  kFuncUpdate = 14,
  kFuncCheckExport = 15,
  kFuncDemo = 16,
  kFuncSetDefault = 17,
};

class TForm1 final : public QWidget, public CommandTypeSink {
 public:
  // appDir is the program's folder: every file dialog starts there; res/ and the external
  // writer program are looked up beside it, then in the installed data folder
  // (platform/program_files.h). The services must outlive the window.
  TForm1(LinkPort& linkPort, Sleeper& sleeper, Dialogs& dialogs, const QString& appDir,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // The progress window created after this one (start-up order); shown by scans.
  void AttachProgressWindow(TForm4& progress);

  // --- dispatcher ---
  void FuncControl(int code);
  // Shows catalogue entry code; returns the pressed button (1 OK, 2 Cancel, 6 Yes, 7 No).
  int ErrControl(int code);
  // The same, with detail (what exactly went wrong) on a line below the catalogue text.
  int ErrControl(int code, const std::string& detail);
  bool SetUILinkStatus(LinkHandle handle, const std::string& portName);

  // --- navigation ---
  void PageControl(QObject* sender);
  void MenuControl(int index);
  void TabControl(int tabIndex);
  void FormKeyPress(QChar character);
  void BtnDown(QObject* sender);
  void BtnUp(QObject* sender);

  // --- configuration page ---
  void SetupUIwithDevCfg();
  void RefillCommandTypes(const std::array<std::string, 8>& entries) override;

  // Makes tab current as the program does (start-up, the menu): unlike a user's choice of
  // tab, this never starts the LCM hand-over.
  void SelectTab(QWidget* tab);
  QWidget* ConfigurationTab() const { return TabSheet1; }
  QWidget* UserFontTab() const { return TabSheet2; }
  QWidget* FirmwareTab() const { return TabSheet3; }
  QWidget* LogoTab() const { return TabSheet4; }

  // --- the dispatcher's state (read and set by start-up and the command line) ---
  LinkHandle activeLink = kInvalidLink;
  std::string currentPort = "COM1";
  bool automationMode = false;
  std::string commandFileName;  // file of the current command-line switch
  bool busy = false;
  int messageCodePage = 0;     // platform code page of the power-up message; 0 = default
  ManualResetEvent scanEvent;  // reset when connect starts, set when it ends
  DeviceConfig deviceConfig{};
  DeviceLink deviceLink;
  SerialPort serialPort;

  // The port list (its selection is what code 1 connects to) and the settings report of the
  // "Check Settings" page, for the command line.
  QListWidget& PortList() { return *ListBox1; }
  QString SettingsReport() const;
  // What the report shows, as values (the machine-readable report of a headless run).
  ReportInputs ReportValues() const;

  const QString& AppDir() const { return appDir_; }
  // The skinned button of a dispatcher code, and a menu entry (tests, the command line).
  const SkinPair& ButtonPair(int code) const { return buttons_.at(code); }
  const SkinPair& MenuPair(int index) const { return menu_.at(index); }
  const MessageCatalogue& Catalogue() const { return catalogue_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction (main_window_layout.cpp).
  void BuildTitle();
  void BuildMenu();
  void BuildScanPage();
  void BuildIndexPage();
  void BuildCheckPage();
  void BuildChangePage();
  QWidget* BuildFontTab();
  QWidget* BuildFirmwareTab();
  QWidget* BuildLogoTab();
  QGroupBox* MakePage(const QString& name);
  void MakeButton(int code, QWidget* parent, int x, int y, const QString& labelName,
                  const QString& caption);

  // Start-up (main_window.cpp).
  void FormCreate();
  void ApplyInitLists(const InitLists& lists);
  void FillPortList();
  void ShowVersion();
  void LoadSkins();

  // Timers (main_window_timers.cpp).
  void Timer1Timer();
  void Timer2Timer();

  // Dispatcher functions (dispatcher*.cpp).
  void ScanOrConnect(bool scanAll);
  void AutoScanFunction();
  void ConnectFunction();
  void DisconnectFunction();
  void SetToDeviceFunction();
  void GetFromDeviceFunction();
  void ExportSettingsFunction();
  void ImportSettingsFunction();
  void DemoFunction();
  void SetDefaultFunction();
  void TakeMessage();
  void CloseActiveLink();
  void SyncDroppedLink();
  void ShowLinkIndicator(bool visible);
  void StartLinkBlink();
  // The file dialog procedure: starts in the program's folder, restores the current
  // directory; nothing when the user cancelled.
  std::optional<std::string> AskFile(bool save, const QString& filter, const QString& ext);

  // The LCM hand-over of the Firmware Update tab (lcm_handover.cpp).
  void HandOverToLcmWriter();

  // SetupUIwithDevCfg's parts (setup_ui.cpp).
  void ApplyVariantRules();
  void SetTabShown(QWidget* tab, bool shown);
  void RebuildReport();

  LinkPort& linkPort_;
  Dialogs& dialogs_;
  const QString appDir_;
  const QString resDir_;
  TForm4* progress_ = nullptr;
  MessageCatalogue catalogue_;
  ChoiceLists lists_;
  Skins skins_;

  // Title, version, link indicator.
  QLabel* Label1 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Image28 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;

  std::array<SkinPair, kMenuEntries> menu_;
  QLabel* highlighted_ = nullptr;  // the menu picture carrying motion.jpg
  std::array<SkinPair, kButtonTableEntries> buttons_;

  // Pages.
  QGroupBox* ScanGroup = nullptr;
  QGroupBox* Group_Index = nullptr;
  QGroupBox* CheckGroup = nullptr;
  QGroupBox* ChangeGroup = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Image8 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QLabel* Image7 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;  // Configuration
  QWidget* TabSheet2 = nullptr;  // User Defined Font
  QWidget* TabSheet3 = nullptr;  // Firmware Update
  QWidget* TabSheet4 = nullptr;  // LOGO Setting
  ConfigPage* configPage_ = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLabel* Label33 = nullptr;
  QLabel* Label34 = nullptr;
  QLabel* Image29 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label37 = nullptr;

  QTimer Timer1;
  QTimer Timer2;
  int timer2Count_ = 0;
  bool marqueeEnabled_ = true;
  int marqueeLine_ = 0;
  bool marqueeDown_ = true;
  bool programTabChange_ = false;  // the program, not the user, is changing the tab
};

}  // namespace vfd
