// TForm1, the borderless main window: title and version, the link indicator, the menu of six
// picture buttons, four pages (Scan, How To Use, Check Settings, Change Settings with its
// tabs) and eighteen skinned buttons, each of which sends its number to the dispatcher's
// FuncControl. The window is a view of the dispatcher (DispatcherView), which main owns and
// which holds the session's state (control/dispatcher.h).
#pragma once

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "control/dispatcher.h"
#include "control/dispatcher_view.h"
#include "control/func_codes.h"
#include "control/message_catalogue.h"
#include "control/program_texts.h"
#include "control/settings_report.h"
#include "ui/dialog_folders.h"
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
class FontGrid;
class TForm2;
class LogoPage;
class TForm4;
struct InitLists;

inline constexpr int kMenuEntries = 6;
inline constexpr int kButtonTableEntries = kFuncCodeCount;

class TForm1 final : public QWidget, public DispatcherView {
 public:
  // appDir is the program's folder: res/ and the external
  // writer program are looked up beside it, then in the installed data folder
  // (platform/program_files.h). texts were read from that res/. The window attaches itself
  // as the dispatcher's view; the dispatcher, the texts and the dialogs must outlive it.
  TForm1(Dispatcher& dispatcher, const ProgramTexts& texts, Dialogs& dialogs,
         const QString& appDir, QWidget* parent = nullptr);
  ~TForm1() override;

  // The progress window created after this one (start-up order); shown by scans.
  void AttachProgressWindow(TForm4& progress);
  // The glyph editor, created after this window and before the progress window.
  void AttachGlyphEditor(TForm2& editor);

  // --- the dispatcher's entry points ---
  Dispatcher& dispatcher() { return dispatcher_; }
  const Dispatcher& dispatcher() const { return dispatcher_; }
  void FuncControl(int code) { dispatcher_.FuncControl(code); }
  // Shows catalogue entry code, with detail on a line below; returns the pressed button
  // (1 OK, 2 Cancel, 6 Yes, 7 No).
  int ErrControl(int code, const std::string& detail = std::string()) {
    return dispatcher_.ErrControl(code, detail);
  }
  bool Linked() const { return dispatcher_.Linked(); }

  // --- DispatcherView ---
  void ShowLinkStatus(bool linked, const std::string& portName) override;
  void HideLinkIndicator() override { ShowLinkIndicator(false); }
  void RefreshPages() override { SetupUIwithDevCfg(); }
  void ClearReport() override;
  void OpenMenu(int index) override { MenuControl(index); }
  bool WindowOpen() const override { return isVisible(); }
  void ProcessPendingEvents() override;
  std::string SelectedPort() const override;
  size_t PortListCount() const override;
  std::string MessageFieldText() const override;
  void ShowPageLists() override;
  void ShowProgressWindow(bool shown) override;
  void EraseFontGrid() override;
  void DrawFontGrid() override;
  void HideFontSelection() override;
  void HideGlyphEditor() override;
  void ShowFontPage() override;
  void ShowLogoFrame() override;
  int ShowBox(const std::string& text, const std::string& title, unsigned type) override;
  std::optional<std::string> AskFile(bool save, const std::string& filter,
                                     const std::string& defaultExt) override;
  void OpenFirmwarePage() override;
  void ShowFirmwareFile(const std::string& path, const std::string& version) override;
  std::string FirmwareFileField() const override;
  void ShowUpdateStatus(const std::string& stage, float fraction) override;
  void ClearUpdateStatus() override;

  // --- navigation ---
  void PageControl(QObject* sender);
  void MenuControl(int index);
  void TabControl(int tabIndex);
  void FormKeyPress(QChar character);
  void BtnDown(QObject* sender);
  void BtnUp(QObject* sender);
  // Alt+letter for the menu, the tabs and every page's buttons (after the captions are read).
  void AssignMnemonics();
  // After Connect or Auto-Scan: what was tried, on which port, and why it failed; empty once
  // a display answered.
  void ShowLinkAttempt(int code);

  // --- configuration page ---
  void SetupUIwithDevCfg();

  // Makes tab current as the program does (start-up, the menu): unlike a user's choice of
  // tab, this never starts the LCM hand-over.
  void SelectTab(QWidget* tab);
  QWidget* ConfigurationTab() const { return TabSheet1; }
  QWidget* UserFontTab() const { return TabSheet2; }
  QWidget* FirmwareTab() const { return TabSheet3; }
  QWidget* LogoTab() const { return TabSheet4; }
  LogoPage& Logo() const { return *logoPage_; }

  // The settings report of the "Check Settings" page, for the headless run.
  QString SettingsReport() const;
  // What the report shows, as values (the machine-readable report of a headless run).
  ReportInputs ReportValues() const;

  const QString& AppDir() const { return appDir_; }
  // The skinned button of a dispatcher code, and a menu entry (tests, the command line).
  const SkinPair& ButtonPair(int code) const { return buttons_.at(code); }
  const SkinPair& MenuPair(int index) const { return menu_.at(index); }
  const MessageCatalogue& Catalogue() const { return dispatcher_.catalogue(); }
  FontGrid& Grid() const { return *fontGrid_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Closing by any path (Exit, Alt+F4, the window manager) while busy asks first.
  void closeEvent(QCloseEvent* event) override;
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
  void FormCreate(const ProgramTexts& texts);
  void ApplyInitLists(const InitLists& lists);
  void FillPortList();
  void ShowVersion();
  void LoadSkins();

  // Timers (main_window_timers.cpp).
  void Timer1Timer();
  void Timer2Timer();

  // The link indicator (main_window_timers.cpp).
  void ShowLinkIndicator(bool visible);
  void StartLinkBlink();

  // The LCM hand-over of the Firmware Update tab (lcm_handover.cpp).
  void HandOverToLcmWriter();

  // SetupUIwithDevCfg's parts (setup_ui.cpp).
  void ApplyVariantRules(const VariantEffects& effects);
  void SetTabShown(QWidget* tab, bool shown);
  void RebuildReport();

  Dialogs& dialogs_;
  DialogFolders dialogFolders_;
  const QString appDir_;
  const QString resDir_;
  TForm4* progress_ = nullptr;
  Dispatcher& dispatcher_;
  Skins skins_;

  // Title, version, link indicator.
  QLabel* Label1 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Image28 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label36 = nullptr;
  QLabel* linkStatus_ = nullptr;  // the last failed Connect or Auto-Scan, until the next one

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
  LogoPage* logoPage_ = nullptr;
  ConfigPage* configPage_ = nullptr;
  FontGrid* fontGrid_ = nullptr;  // on TabSheet2
  TForm2* editor_ = nullptr;
  QLineEdit* Edit2 = nullptr;  // the firmware file that Update uses
  QLabel* Label33 = nullptr;  // the display's firmware version ("Device Version:")
  QLabel* Label34 = nullptr;  // the version in the chosen firmware file ("BinFile Version:")
  QLabel* Image29 = nullptr;  // the update's progress bar, 503 x 31
  QLabel* Label2 = nullptr;   // the update's status text, below the bar
  QLabel* Label37 = nullptr;  // the update's percentage, over the middle of the bar
  QPixmap updateBar_;         // Image29's picture; a growing fraction extends it

  QTimer Timer1;
  QTimer Timer2;
  int timer2Count_ = 0;
  bool marqueeEnabled_ = true;
  int marqueeLine_ = 0;
  bool marqueeDown_ = true;
  bool programTabChange_ = false;  // the program, not the user, is changing the tab
  bool exitConfirmed_ = false;     // Exit asked already: closing does not ask again
};

}  // namespace vfd
