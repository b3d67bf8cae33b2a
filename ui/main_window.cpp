// TForm1's construction: FormCreate and what it reads at start-up.
#include "ui/main_window.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>

#include "platform/debug_trace.h"
#include "platform/program_files.h"
#include "ui/config_page.h"
#include "control/init_lists.h"
#include "ui/focus_mark.h"
#include "ui/font_grid.h"
#include "ui/progress_window.h"
#include "ui/window_placement.h"

namespace vfd {

namespace {

constexpr int kTimer1IntervalMs = 1200;
constexpr int kTimer2IntervalMs = 500;
constexpr int kVersionRightMarginPx = 10;
constexpr int kTitleRightMarginPx = 5;
constexpr int kPortListGapPx = 20;  // between the Scan page picture and the port list

// Looks up res beside appDir or in the installed data folder, converting the path through the
// local file-name encoding in both directions.
QString ResDirOf(const QString& appDir) {
  return QFile::decodeName(FindProgramFile(QFile::encodeName(appDir).toStdString(), "res").c_str());
}

}  // namespace

TForm1::TForm1(Dispatcher& dispatcher, const ProgramTexts& texts, Dialogs& dialogs,
               const QString& appDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      dialogs_(dialogs),
      appDir_(appDir),
      resDir_(ResDirOf(appDir)),
      dispatcher_(dispatcher),
      skins_(resDir_) {
  // The window is attached before any control is built, so the dispatcher can reach its view
  // during construction.
  dispatcher_.AttachView(*this);
  // The programming thread's notifications are taken on this thread, in order: the queue
  // wakes the window with a queued call.
  dispatcher_.WakeOnNotification(
      [this] { QMetaObject::invokeMethod(this, [this] { dispatcher_.DeliverNotifications(); },
                                         Qt::QueuedConnection); });
  // These steps create every control that FormCreate and LoadSkins later fill, so they must run
  // first.
  BuildTitle();
  BuildMenu();
  BuildScanPage();
  BuildIndexPage();
  BuildCheckPage();
  BuildChangePage();

  Timer1.setInterval(kTimer1IntervalMs);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  Timer2.setInterval(kTimer2IntervalMs);
  connect(&Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
  auto* encryptionKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backslash), this);
  // Ctrl+backslash, the chord that reveals the hidden Encryption button, reaches FormKeyPress as
  // character 28.
  connect(encryptionKey, &QShortcut::activated, this, [this] { FormKeyPress(QChar(28)); });

  FormCreate(texts);
  // Mnemonics are assigned only after FormCreate has put the captions it read onto the menu, tabs
  // and buttons.
  AssignMnemonics();
  new FocusMark(this);

  // The window starts in the middle of the screen it opens on, its title always on it.
  if (const QScreen* screen = this->screen()) move(PlaceInside(screen->availableGeometry(), size()));
}

TForm1::~TForm1() {
  // An update still running is stopped while the window still takes its notifications; the
  // display is left in its boot loader, where a second update completes it.
  dispatcher_.Shutdown();
}

void TForm1::AttachProgressWindow(TForm4& progress) {
  progress_ = &progress;
  dispatcher_.AttachProgress(&progress);
}

void TForm1::AttachGlyphEditor(TForm2& editor) {
  editor_ = &editor;
  fontGrid_->AttachEditor(editor);
}

void TForm1::FormCreate(const ProgramTexts& texts) {
  // Without read init lists, the design title, description, page names and captions stay as they
  // are.
  if (texts.init) ApplyInitLists(*texts.init);

  // The firmware version labels, the file field and the percentage start empty.
  Label33->clear();
  Label34->clear();
  Edit2->clear();
  Label37->clear();

  FillPortList();

  ShowVersion();
  LoadSkins();
  // The LOGO Setting tab starts hidden.
  SetTabShown(TabSheet4, false);
  configPage_->FillLists();
  // Start-up opens the index page.
  MenuControl(kMenuIndexPage);
  fontGrid_->DrawInitTable();
  dispatcher_.OfferFontWorkingCopy();
}

void TForm1::ApplyInitLists(const InitLists& lists) {
  Label1->setText(QString::fromStdString(lists.apTitle));
  Label1->adjustSize();
  // Right-aligned 5 px from the window's edge: a 300 px title in the 717 px window lands at x 412.
  Label1->move(width() - Label1->width() - kTitleRightMarginPx, Label1->y());

  Memo1->clear();
  for (const std::string& line : lists.description) {
    Memo1->appendPlainText(QString::fromStdString(line));
  }
  marqueeEnabled_ = lists.marqueeEnabled;

  Memo3->clear();
  Memo3->appendPlainText(QString::fromStdString(lists.scanTitle));
  Label6->setText(QString::fromStdString(lists.scanLine1));

  // Each page name goes to the label found by its object name; a name with no such label is
  // skipped.
  for (size_t i = 0; i < kPageNameKeys.size(); ++i) {
    if (auto* label = findChild<QLabel*>(QString::fromLatin1(kPageNameKeys[i].control))) {
      label->setText(QString::fromStdString(lists.pageNames[i]));
    }
  }
  for (size_t i = 0; i < kButtonNameKeys.size(); ++i) {
    const int code = kButtonNameKeys[i].code;
    // Codes outside the button table are skipped.
    if (code >= 0 && code < kButtonTableEntries) {
      buttons_[code].caption->setText(QString::fromStdString(lists.buttonNames[i]));
    }
  }
}

void TForm1::FillPortList() {
  ListBox1->clear();
  for (const std::string& name : dispatcher_.EnumeratePorts()) {
    DebugTrace("Add Port::%s", name.c_str());
    ListBox1->addItem(QString::fromStdString(name));
  }
  // The first port is preselected; with no ports, no row is selected.
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

void TForm1::ShowVersion() {
  // Appends to whatever text the label already holds, so running it twice would add the version
  // twice.
  Label8->setText(Label8->text() + QStringLiteral(" ") + QStringLiteral(VFD_VERSION_TEXT));
  Label8->adjustSize();
  Label8->move(width() - Label8->width() - kVersionRightMarginPx, Label8->y());
}

void TForm1::LoadSkins() {
  for (const SkinPair& entry : menu_) entry.picture->setPixmap(skins_.menu);
  for (const SkinPair& button : buttons_) button.picture->setPixmap(skins_.button);
  Image7->setPixmap(skins_.index);
  // A missing skin keeps the layout size; a loaded one resizes the label to the picture.
  Image7->resize(skins_.index.isNull() ? Image7->size() : skins_.index.size());
  Image8->setPixmap(skins_.interface);
  if (!skins_.interface.isNull()) Image8->resize(skins_.interface.size());
  // Image8 ends 20 px left of the port list: with the list at x 300 and a 120 px picture, it goes
  // to x 160.
  Image8->move(ListBox1->x() - kPortListGapPx - Image8->width(), Image8->y());
  Image28->setPixmap(skins_.link);
}

}  // namespace vfd
