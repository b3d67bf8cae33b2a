// The window's controls and where they stand (design size 717 x 603, pages at 103, 73).
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "ui/config_page.h"
#include "ui/font_grid.h"
#include "ui/logo_page.h"
#include "ui/main_window.h"
#include "ui/window_mover.h"

namespace vfd {

namespace {

// Pages span x 103 to 707 and y 73 to 593, leaving a 10 px margin at the right and bottom of the
// 717 x 603 window.
constexpr int kWindowWidth = 717, kWindowHeight = 603;
constexpr int kPageLeft = 103, kPageTop = 73, kPageWidth = 604, kPageHeight = 520;
// Menu entries are 56 px high on a 64 px step, leaving 8 px between them; the first entry lines up
// with the pages' top.
constexpr int kMenuLeft = 5, kMenuWidth = 92, kMenuHeight = 56, kMenuStep = 64;
constexpr int kButtonWidth = 124, kButtonHeight = 30;
constexpr int kFontGridLeft = 20, kFontGridTop = 20;  // on the User Defined Font tab

QFont BoldArial(int pointSize) {
  QFont font(QStringLiteral("Arial"), pointSize);
  font.setBold(true);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                  int w = 160, int h = 20) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, h);
  return label;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(geometry);
  // Each memo is read-only: only the program writes to it.
  memo->setReadOnly(true);
  return memo;
}

// Captions are in menu index order: caption i becomes menu_[i], named Image(i+1) and Button(i+1).
const char* const kMenuCaptions[kMenuEntries] = {"Scan Devices",    "How To Use", "Check Settings",
                                                 "Change Settings", "Help",       "Exit"};

// The design content of the How To Use page; res/Config.ini replaces it.
const char* const kDesignDescription[] = {
    "1. Two lines of twenty characters, 5 x 7 dots each, bright and readable from afar.",
    "2. RS-232 or USB virtual serial port, 4800 to 38400 bits per second.",
    "3. Parity none, even or odd; seven or eight data bits.",
    "4. Power-up message of up to 20 characters, with or without the display information.",
    "5. International character sets for 0x20 to 0x7F and code pages for 0x80 to 0xFF.",
    "6. User-defined characters: edit the 5 x 7 glyphs and send them to the display.",
    "7. Emulates the common pole-display command sets (POS, ESC/POS, ADM787, DSP800, ...).",
    "8. Settings can be saved to a file and loaded into many displays.",
    "9. Firmware update through the display's boot loader.",
    "10. Scan Devices finds the display on any serial port, at any line setting.",
};

}  // namespace

QGroupBox* TForm1::MakePage(const QString& name) {
  auto* page = new QGroupBox(this);
  page->setObjectName(name);
  // All four pages share one rectangle and start hidden, so only the page the menu shows is seen.
  page->setGeometry(kPageLeft, kPageTop, kPageWidth, kPageHeight);
  page->hide();
  return page;
}

void TForm1::MakeButton(int code, QWidget* parent, int x, int y, const QString& labelName,
                        const QString& caption) {
  // The picture is named Btn plus the caption's name, and code indexes buttons_, so it must be
  // below kButtonTableEntries; the filter on both parts lets eventFilter treat a click on either
  // as the button.
  buttons_[code] = MakeSkinPair(parent, x, y, kButtonWidth, kButtonHeight,
                                QStringLiteral("Btn") + labelName, labelName, caption);
  buttons_[code].picture->installEventFilter(this);
  buttons_[code].caption->installEventFilter(this);
}

void TForm1::BuildTitle() {
  setObjectName(QStringLiteral("TForm1"));
  resize(kWindowWidth, kWindowHeight);
  // Autofill with a white Window colour paints the whole frameless window white.
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Label1 = MakeLabel(this, QStringLiteral("Label1"),
                     QStringLiteral("Customer Display Configuration Utility"), 180, 8);
  Label1->setFont(BoldArial(18));
  // The label is sized to its text so ApplyInitLists can right-align it by its width.
  Label1->adjustSize();
  // Holds only the V prefix; ShowVersion appends the version text and right-aligns the label.
  Label8 = MakeLabel(this, QStringLiteral("Label8"), QStringLiteral("V"), 600, 46);
  // Dragging the background, the title or the version label moves the window.
  new WindowMover(this, {Label1, Label8});

  Image28 = MakeLabel(this, QStringLiteral("Image28"), QString(), 8, 8, 32, 32);
  Image28->setScaledContents(true);
  Label35 = MakeLabel(this, QStringLiteral("Label35"), QString(), 46, 8, 200);
  Label36 = MakeLabel(this, QStringLiteral("Label36"), QString(), 46, 28, 200);
  // Where the indicator stands while there is no link: the last failed Connect or Auto-Scan.
  linkStatus_ = MakeLabel(this, QStringLiteral("LinkStatus"), QString(), 8, 4, 420, 44);
  // The status box overlaps the icon and the two indicator lines; the ShowLinkIndicator(false)
  // below runs once all of them exist and sets the starting state with no link.
  linkStatus_->setWordWrap(true);
  linkStatus_->setStyleSheet(QStringLiteral("color: #A00000;"));
  ShowLinkIndicator(false);
}

void TForm1::BuildMenu() {
  // The row advances only for shown entries, so the hidden Help entry leaves no gap: the entry
  // after it takes Help's row, at y = 73 + row × 64.
  int row = 0;
  for (int i = 0; i < kMenuEntries; ++i) {
    menu_[i] =
        MakeSkinPair(this, kMenuLeft, kPageTop + row * kMenuStep, kMenuWidth, kMenuHeight,
                     QStringLiteral("Image%1").arg(i + 1), QStringLiteral("Button%1").arg(i + 1),
                     QString::fromLatin1(kMenuCaptions[i]));
    menu_[i].caption->setStyleSheet(CaptionStyle(QStringLiteral("color: white; font-weight: bold;")));
    menu_[i].picture->installEventFilter(this);
    menu_[i].caption->installEventFilter(this);
    if (i == kMenuHelp) {
      menu_[i].SetVisible(false);  // the Help entry is kept hidden
    } else {
      ++row;
    }
  }
}

void TForm1::BuildScanPage() {
  ScanGroup = MakePage(QStringLiteral("ScanGroup"));
  Memo3 = MakeMemo(ScanGroup, QStringLiteral("Memo3"), QRect(10, 20, 584, 60));
  Memo3->setPlainText(QStringLiteral(
      "Choose the serial port of the display and press Connect, or let Auto-Scan try them all."));
  Label6 = MakeLabel(ScanGroup, QStringLiteral("Label6"),
                     QStringLiteral("The display is found at any baud rate, parity and data bits."),
                     10, 88, 584, 40);
  Label6->setWordWrap(true);
  ListBox1 = new QListWidget(ScanGroup);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // The list's x of 300 is what LoadSkins uses to place Image8 20 px to its left, replacing
  // Image8's x of 160.
  ListBox1->setGeometry(300, 140, 160, 200);
  Image8 = MakeLabel(ScanGroup, QStringLiteral("Image8"), QString(), 160, 140, 120, 110);
  // The three scan buttons share one column, 40 px apart.
  MakeButton(kFuncAutoScan, ScanGroup, 480, 140, QStringLiteral("Label7"),
             QStringLiteral("Auto-Scan"));
  MakeButton(kFuncConnect, ScanGroup, 480, 180, QStringLiteral("Label9"),
             QStringLiteral("Connect"));
  MakeButton(kFuncDisconnect, ScanGroup, 480, 220, QStringLiteral("Label10"),
             QStringLiteral("Disconnect"));
}

void TForm1::BuildIndexPage() {
  Group_Index = MakePage(QStringLiteral("Group_Index"));
  // LoadSkins resizes Image7 to the index skin when that skin loads.
  Image7 = MakeLabel(Group_Index, QStringLiteral("Image7"), QString(), 10, 20, 220, 200);
  Memo1 = MakeMemo(Group_Index, QStringLiteral("Memo1"), QRect(240, 20, 354, 490));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // ApplyInitLists clears these lines and writes its own description when init lists were read.
  for (const char* line : kDesignDescription) Memo1->appendPlainText(QString::fromUtf8(line));
}

void TForm1::BuildCheckPage() {
  CheckGroup = MakePage(QStringLiteral("CheckGroup"));
  Memo2 = MakeMemo(CheckGroup, QStringLiteral("Memo2"), QRect(10, 20, 584, 440));
  // With no wrapping and both scroll bars, each report line stays on a single line.
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MakeButton(kFuncCheckExport, CheckGroup, 10, 472, QStringLiteral("Label11"),
             QStringLiteral("Export Setting"));
  MakeButton(kFuncDemo, CheckGroup, 150, 472, QStringLiteral("Label4"), QStringLiteral("Demo"));
}

void TForm1::BuildChangePage() {
  ChangeGroup = MakePage(QStringLiteral("ChangeGroup"));
  PageControl1 = new QTabWidget(ChangeGroup);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(5, 15, 594, 500);
  PageControl1->setDocumentMode(true);

  // Tabs are created without a parent; addTab reparents them into PageControl1.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  // The configuration page works on the dispatcher's EditedPages.
  configPage_ = new ConfigPage(TabSheet1, dispatcher_.EditedPages());
  configPage_->setGeometry(0, 0, 590, 410);
  MakeButton(kFuncSetToDevice, TabSheet1, 10, 420, QStringLiteral("Label19"),
             QStringLiteral("Set to Device"));
  MakeButton(kFuncGetFromDevice, TabSheet1, 150, 420, QStringLiteral("Label22"),
             QStringLiteral("Get From Device"));
  MakeButton(kFuncExportSettings, TabSheet1, 290, 420, QStringLiteral("Label20"),
             QStringLiteral("Export To File"));
  MakeButton(kFuncImportSettings, TabSheet1, 430, 420, QStringLiteral("Label21"),
             QStringLiteral("Import From File"));

  TabSheet2 = BuildFontTab();
  TabSheet3 = BuildFirmwareTab();
  TabSheet4 = BuildLogoTab();
  // The tabs are added in order, so tab index n is TabSheet(n+1).
  PageControl1->addTab(TabSheet1, QStringLiteral("Configuration"));
  PageControl1->addTab(TabSheet2, QStringLiteral("User Defined Font"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Firmware Update"));
  PageControl1->addTab(TabSheet4, QStringLiteral("LOGO Setting"));
  // Connected after the tabs are added, so the currentChanged emitted when the first tab goes in
  // never reaches TabControl.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::TabControl);
}

QWidget* TForm1::BuildFontTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet2"));
  // The grid works on the dispatcher's edited font table.
  fontGrid_ = new FontGrid(dispatcher_.EditedFontTable(), tab);
  fontGrid_->move(kFontGridLeft, kFontGridTop);
  const char* const labels[] = {"Label23", "Label24", "Label25", "Label26", "Label27"};
  const char* const captions[] = {"Get From Device", "Set To Device", "Export To File",
                                  "Import From File", "Erase ALL"};
  // The five buttons take consecutive codes starting at kFuncFontGet, in caption order, 40 px
  // apart from y 20 to y 180.
  for (int i = 0; i < 5; ++i) {
    MakeButton(kFuncFontGet + i, tab, 450, 20 + 40 * i, QString::fromLatin1(labels[i]),
               QString::fromLatin1(captions[i]));
  }
  return tab;
}

QWidget* TForm1::BuildFirmwareTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet3"));
  Edit2 = new QLineEdit(tab);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(10, 20, 400, 26);
  // Read-only: the program fills the field, the user does not type in it.
  Edit2->setReadOnly(true);
  MakeButton(kFuncOpenBin, tab, 420, 18, QStringLiteral("Label28"), QStringLiteral("Open File"));
  MakeLabel(tab, QStringLiteral("Label31"), QStringLiteral("Device Version: "), 10, 60, 120);
  Label33 = MakeLabel(tab, QStringLiteral("Label33"), QString(), 130, 60, 300);
  MakeLabel(tab, QStringLiteral("Label32"), QStringLiteral("BinFile Version: "), 10, 85, 120);
  Label34 = MakeLabel(tab, QStringLiteral("Label34"), QString(), 130, 85, 300);

  // A boxed 503 x 31 area that shows the update bar's picture.
  Image29 = MakeLabel(tab, QStringLiteral("Image29"), QString(), 10, 125, 503, 31);
  Image29->setFrameShape(QFrame::Box);
  Label2 = MakeLabel(tab, QStringLiteral("Label2"), QString(), 10, 162, 300);
  // Centred on the bar: 10 + 251 − 30 = 231 with width 60 spans 231 to 291, around the bar's
  // middle near 261; because it is created after Image29, it stacks above it.
  Label37 = MakeLabel(tab, QStringLiteral("Label37"), QString(), 10 + 503 / 2 - 30, 125, 60, 31);
  Label37->setAlignment(Qt::AlignCenter);
  Label37->setFont(BoldArial(10));

  MakeButton(kFuncUpdate, tab, 10, 200, QStringLiteral("Label29"), QStringLiteral("Update"));
  MakeButton(kFuncSetDefault, tab, 150, 200, QStringLiteral("Label5"),
             QStringLiteral("Set Default"));
  MakeButton(kFuncEncryption, tab, 290, 200, QStringLiteral("Label30"),
             QStringLiteral("Encryption"));
  buttons_[kFuncEncryption].SetVisible(false);  // revealed by Ctrl+backslash
  return tab;
}

QWidget* TForm1::BuildLogoTab() {
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("TabSheet4"));
  // The logo page shares this window's skins_, which is built in the initializer list before any
  // Build step runs.
  logoPage_ = new LogoPage(tab, dispatcher_, skins_);
  return tab;
}

}  // namespace vfd
