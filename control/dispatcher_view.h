// SPDX-License-Identifier: GPL-3.0-or-later
// What the dispatcher asks of its view: the window (TForm1) or the console of a run without a
// screen. The dispatcher never touches a widget; it says what is to be shown and asks for
// what the user chose.
#pragma once

#include <cstddef>
#include <optional>
#include <string>


namespace vfd {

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

class DispatcherView {
 public:
  virtual ~DispatcherView() = default;

  // --- link status ---
  // linked: the indicator (blinking in), the port and version texts, the port list locked
  // with portName selected; else none of it and the port list free. Either way the port
  // list selects portName when it lists it.
  virtual void ShowLinkStatus(bool linked, const std::string& portName) = 0;
  virtual void HideLinkIndicator() = 0;

  // --- pages ---
  // The configuration page, the settings report and the device version follow the record.
  virtual void RefreshPages() = 0;
  virtual void ClearReport() = 0;
  // Shows a page of the menu, as the program does it (MenuControl).
  virtual void OpenMenu(int index) = 0;
  // The window is still open (Exit was not chosen meanwhile).
  virtual bool WindowOpen() const = 0;
  // Lets the window repaint and take input during a long function.
  virtual void ProcessPendingEvents() = 0;

  // --- the inputs of the functions ---
  virtual std::string SelectedPort() const = 0;  // empty when none is selected
  virtual size_t PortListCount() const = 0;
  virtual std::string MessageFieldText() const = 0;  // the power-up message field, UTF-8
  // The configuration page's lists follow the pages (a settings read refilled one).
  virtual void ShowPageLists() = 0;

  // --- progress ---
  virtual void ShowProgressWindow(bool shown) = 0;
  // A batch switch begins (the console's progress line names it) and has ended. The window
  // shows its progress window instead.
  virtual void StepStarted(const std::string&) {}
  virtual void StepEnded() {}

  // --- the "Firmware Update" page ---
  // The settings pages with the "Firmware Update" page current, as the program does it.
  virtual void OpenFirmwarePage() = 0;
  // The file field and the "BinFile Version" label.
  virtual void ShowFirmwareFile(const std::string& path, const std::string& version) = 0;
  virtual std::string FirmwareFileField() const = 0;
  // Extends the bar to the fraction (earlier drawing stays), the percentage and the stage.
  virtual void ShowUpdateStatus(const std::string& stage, float fraction) = 0;
  // A white bar, no percentage, no stage.
  virtual void ClearUpdateStatus() = 0;
  // --- the font grid, which shows the dispatcher's fontTable ---
  // Hides the glyph editor, zeroes the table and draws the empty grid (EarseTable).
  virtual void EraseFontGrid() = 0;
  virtual void DrawFontGrid() = 0;  // every cell from the table (DrawFontTable)
  virtual void HideFontSelection() = 0;  // the selection frame Shape6
  virtual void HideGlyphEditor() = 0;
  // The settings pages with the "User Defined Font" tab current.
  virtual void ShowFontPage() = 0;

  // --- the "LOGO Setting" page ---
  // The composed logo frame, as it goes to the display.
  virtual void ShowLogoFrame() = 0;

  // --- dialogs ---
  // Returns the MessageAnswer.
  virtual int ShowBox(const std::string& text, const std::string& title, unsigned type) = 0;
  // The file dialog procedure: starts in the folder last used for the filter's kind of file
  // (ui/dialog_folders.h) and restores the current directory; nothing when the user cancelled. filter: "cfg file|*.cfg".
  virtual std::optional<std::string> AskFile(bool save, const std::string& filter,
                                             const std::string& defaultExt) = 0;
};

}  // namespace vfd
