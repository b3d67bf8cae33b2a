// The window worked from the keyboard alone: Tab reaches every control of every page and the
// focus mark stands around each; Alt+letter reaches every page, tab and button; the tab bar
// skips hidden tabs; the font grid, the glyph editor and the logo placement take their keys.
// Keys go through QTest, so shortcuts and mnemonics are resolved as for a real key press.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "tests/font/cache_home.h"
#include "tests/support/temp_folder.h"
#include "ui/focus_mark.h"
#include "ui/font_grid.h"
#include "ui/logo_page.h"
#include "ui/mnemonics.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

constexpr int kMostTabStops = 80;  // far more than any page has: a cycle ends long before

class KeyboardTest : public WindowFixture {
 protected:
  KeyboardTest() : cache(cacheFolder.path()) {}
  void Activate(QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window->isActiveWindow());
  }
  void StartActive(const sim::DisplayState& state = {}) {
    StartWindow(state);
    Activate(form.get());
  }
  // The progress window of the connect took the activation; the keys go to the main window.
  void ConnectAndActivate() {
    ConnectToDisplay();
    Activate(form.get());
  }
  static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }
  // Every control Tab stops at, from the current focus round to it again.
  QList<QWidget*> TabCycle() {
    QList<QWidget*> stops;
    for (int i = 0; i < kMostTabStops; ++i) {
      Key(Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      if (stops.contains(focus)) break;
      stops << focus;
    }
    return stops;
  }
  // The mark's colour on all four sides of widget (on its edge or just outside it).
  bool MarkedAround(QWidget* widget) {
    const QImage shot = form->grab().toImage();
    const QRect r(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    const auto markOnLine = [&](QPoint from, QPoint step) {
      for (int d = -kFocusMarkWidth; d < kFocusMarkWidth; ++d) {
        const QPoint at = from + step * d;
        if (shot.rect().contains(at) && (shot.pixel(at) & 0xFFFFFF) == kFocusMarkColour)
          return true;
      }
      return false;
    };
    return markOnLine(QPoint(r.center().x(), r.top()), QPoint(0, 1)) &&
           markOnLine(QPoint(r.center().x(), r.bottom()), QPoint(0, 1)) &&
           markOnLine(QPoint(r.left(), r.center().y()), QPoint(1, 0)) &&
           markOnLine(QPoint(r.right(), r.center().y()), QPoint(1, 0));
  }
  QList<QLabel*> Captions(QWidget* page) {
    QList<QLabel*> captions;
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->property(kMarksOwnFocus).toBool() && label->isVisibleTo(form.get()))
        captions << label;
    return captions;
  }
  QWidget* TabBar() { return Child<QTabWidget>("PageControl1")->tabBar(); }
  QTabWidget* Tabs() { return Child<QTabWidget>("PageControl1"); }
  void LoadLogo(const QString& path) {
    dialogs.files.push_back(path);
    Click(Child<QLabel>("LoadBitmap_cmd"));
  }
  QString LogoFile() {
    QImage image(QSize(48, 16), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QTemporaryDir folder;
  TempFolder cacheFolder;
  CacheHome cache;  // the glyph edits' working copy stays in the test's own folder
};

struct PageCase {
  const char* name;
  const char* firmwareText;  // the display connected, or null for none
  int menu;
  const char* tab;                    // the Change Settings tab, or null
  std::vector<const char*> controls;  // besides every skinned button of the page and the menu
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class TabStopsTest : public KeyboardTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(TabStopsTest, TabReachesEveryControlAndTheMarkStandsAroundEach) {
  const PageCase& c = GetParam();
  sim::DisplayState state;
  if (c.firmwareText != nullptr) state.firmwareText = c.firmwareText;
  StartActive(state);
  if (c.firmwareText != nullptr) ConnectAndActivate();
  form->MenuControl(c.menu);
  QWidget* page = form.get();
  if (c.tab != nullptr) {
    form->SelectTab(form->findChild<QWidget*>(QString::fromLatin1(c.tab)));
    page = form->findChild<QWidget*>(QString::fromLatin1(c.tab));
  } else {
    for (const char* name : {"ScanGroup", "Group_Index", "CheckGroup"})
      if (!Child<QGroupBox>(name)->isHidden()) page = Child<QGroupBox>(name);
  }
  if (std::string(c.name) == "logo") LoadLogo(LogoFile());
  form->MenuPair(kMenuScan).caption->setFocus(Qt::TabFocusReason);

  const QList<QWidget*> stops = TabCycle();

  QList<QWidget*> expected;
  for (int i = 0; i < kMenuEntries; ++i)
    if (i != kMenuHelp) expected << form->MenuPair(i).caption;
  for (QLabel* caption : Captions(page)) expected << caption;
  for (const char* name : c.controls) expected << Child<QWidget>(name);
  if (c.tab != nullptr) expected << TabBar();
  for (QWidget* control : expected) {
    EXPECT_TRUE(stops.contains(control)) << control->objectName().toStdString();
  }
  for (QWidget* stop : stops) {
    stop->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(MarkedAround(stop)) << "no mark around " << stop->objectName().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TabStopsTest,
    ::testing::Values(
        PageCase{"scan", nullptr, kMenuScan, nullptr, {"ListBox1"}},
        PageCase{"howto", nullptr, kMenuHowTo, nullptr, {"Memo1"}},
        PageCase{"check", nullptr, kMenuCheck, nullptr, {"Memo2"}},
        PageCase{"configuration",
                 nullptr,
                 kMenuChange,
                 "TabSheet1",
                 {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox6", "CheckBox1",
                  "Edit1"}},
        PageCase{"font", nullptr, kMenuChange, "TabSheet2", {"Image17"}},
        PageCase{"firmware", nullptr, kMenuChange, "TabSheet3", {"Edit2"}},
        PageCase{"logo", "7QXKRT2 V1.0", kMenuChange, "TabSheet4", {"LogoImage"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MnemonicTest, TakesTheFirstFreeLetterAndKeepsTheCaptionsOwnAmpersand) {
  struct Case {
    const char* caption;
    const char* taken;
    const char* shown;
    const char* takenAfter;
  };
  const Case cases[] = {
      {"Connect", "", "&Connect", "c"},
      {"Connect", "c", "C&onnect", "co"},
      {"Change Settings", "sch", "Ch&ange Settings", "scha"},
      {"R&D", "", "&R&&D", "r"},
      {"R&D", "r", "R&&&D", "rd"},
      {"--", "", "--", ""},
      {"Ändern", "", "&Ändern", "ä"},
      {"ab", "ab", "ab", "ab"},
  };
  for (const Case& c : cases) {
    QString taken = QString::fromUtf8(c.taken);
    EXPECT_EQ(WithMnemonic(QString::fromUtf8(c.caption), taken), QString::fromUtf8(c.shown))
        << c.caption;
    EXPECT_EQ(taken, QString::fromUtf8(c.takenAfter)) << c.caption;
  }
}

// The letter of a caption: the character after its single "&".
QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1];
    ++i;
  }
  return QChar();
}

Qt::Key LetterKey(QChar letter) { return static_cast<Qt::Key>(letter.toUpper().unicode()); }

TEST_F(KeyboardTest, AltAndTheMenuLetterOpensEveryPage) {
  StartActive();
  struct Case {
    int entry;
    const char* page;
  };
  const Case cases[] = {{kMenuScan, "ScanGroup"},
                        {kMenuCheck, "CheckGroup"},
                        {kMenuChange, "ChangeGroup"},
                        {kMenuHowTo, "Group_Index"}};
  QSet<QChar> letters;
  for (const Case& c : cases) {
    const QChar letter = MnemonicOf(form->MenuPair(c.entry).caption->text());
    ASSERT_FALSE(letter.isNull()) << c.page;
    EXPECT_FALSE(letters.contains(letter.toLower())) << c.page;
    letters.insert(letter.toLower());
    Key(LetterKey(letter), Qt::AltModifier);
    EXPECT_FALSE(Child<QGroupBox>(c.page)->isHidden()) << c.page << " " << letter.toLatin1();
    EXPECT_EQ(QApplication::focusWidget(), form->MenuPair(c.entry).caption) << c.page;
  }
}

// On each page, each button's letter puts the focus on it, and Space or Enter then presses it.
TEST_F(KeyboardTest, AltAndTheButtonLetterReachesEveryButtonOfThePage) {
  StartActive();
  struct Case {
    int menu;
    const char* tab;
    const char* page;
  };
  const Case cases[] = {{kMenuScan, nullptr, "ScanGroup"},
                        {kMenuCheck, nullptr, "CheckGroup"},
                        {kMenuChange, "TabSheet1", "TabSheet1"},
                        {kMenuChange, "TabSheet2", "TabSheet2"},
                        {kMenuChange, "TabSheet3", "TabSheet3"}};
  for (const Case& c : cases) {
    form->MenuControl(c.menu);
    if (c.tab != nullptr) form->SelectTab(Child<QWidget>(c.tab));
    const QList<QLabel*> captions = Captions(Child<QWidget>(c.page));
    ASSERT_FALSE(captions.isEmpty()) << c.page;
    for (QLabel* caption : captions) {
      const QChar letter = MnemonicOf(caption->text());
      ASSERT_FALSE(letter.isNull()) << caption->text().toStdString();
      form->MenuPair(kMenuScan).caption->setFocus();
      Key(LetterKey(letter), Qt::AltModifier);
      EXPECT_EQ(QApplication::focusWidget(), caption) << caption->text().toStdString();
    }
  }
  // A reached button works on Enter: Connect with no port chosen says so.
  form->MenuControl(kMenuScan);
  Child<QListWidget>("ListBox1")->setCurrentItem(nullptr);
  Key(LetterKey(MnemonicOf(form->ButtonPair(kFuncConnect).caption->text())), Qt::AltModifier);
  Key(Qt::Key_Return);
  ASSERT_EQ(dialogs.boxes.size(), 1u) << Describe(dialogs.boxes.front());
  EXPECT_EQ(dialogs.boxes.front().text, QStringLiteral("Please select serial port first!"));
}

TEST_F(KeyboardTest, AltAndTheTabLetterChoosesTheTab) {
  StartActive();
  form->MenuControl(kMenuChange);
  for (QWidget* tab : {form->UserFontTab(), form->FirmwareTab(), form->ConfigurationTab()}) {
    const QChar letter = MnemonicOf(Tabs()->tabText(Tabs()->indexOf(tab)));
    ASSERT_FALSE(letter.isNull()) << tab->objectName().toStdString();
    Key(LetterKey(letter), Qt::AltModifier);
    EXPECT_EQ(Tabs()->currentWidget(), tab) << tab->objectName().toStdString();
  }
}

// A graphic display hides "User Defined Font" and shows "LOGO Setting": the tab bar's keys
// pass over the hidden tab. (The Firmware Update tab of this display asks about the LCM
// writer; answered No, it goes back to Configuration.)
TEST_F(KeyboardTest, TheTabBarKeysPassOnlyOverTheTabsShown) {
  sim::DisplayState graphic;
  graphic.firmwareText = "7QXKRT2 V1.0";
  StartActive(graphic);
  ConnectAndActivate();
  form->MenuControl(kMenuChange);
  QList<QWidget*> visited;
  QObject::connect(Tabs(), &QTabWidget::currentChanged,
                   [&](int index) { visited << Tabs()->widget(index); });
  struct Case {
    QWidget* from;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool firmwareReached;  // the LCM question shows it
    QWidget* end;
  };
  const Case cases[] = {
      {form->ConfigurationTab(), Qt::Key_Right, Qt::NoModifier, true, form->ConfigurationTab()},
      {form->LogoTab(), Qt::Key_Left, Qt::NoModifier, true, form->ConfigurationTab()},
      {form->LogoTab(), Qt::Key_Right, Qt::NoModifier, false, form->LogoTab()},
      {form->LogoTab(), Qt::Key_Tab, Qt::ControlModifier, false, form->ConfigurationTab()},
      {form->ConfigurationTab(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false,
       form->LogoTab()},
  };
  for (const Case& c : cases) {
    form->SelectTab(c.from);
    TabBar()->setFocus(Qt::TabFocusReason);
    visited.clear();
    dialogs.Clear();
    dialogs.answers = {kAnswerNo};
    Key(c.key, c.modifiers);
    EXPECT_EQ(dialogs.boxes.size(), c.firmwareReached ? 1u : 0u) << c.key;
    EXPECT_EQ(Tabs()->currentWidget(), c.end) << c.key;
    EXPECT_FALSE(visited.contains(form->UserFontTab())) << c.key;
  }
}

TEST_F(KeyboardTest, TheFontGridTakesTheFocusOnAClickAndMovesByArrows) {
  StartActive();
  form->MenuControl(kMenuChange);
  form->SelectTab(form->UserFontTab());
  QWidget* grid = &form->Grid().GridImage();
  form->ButtonPair(kFuncFontSet).caption->setFocus();
  const QPointF cell(17 * 3 + 8, 23 * 2 + 8);  // row 2, column 3
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cell.toPoint());
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(editor->Title().text(), QStringLiteral("0x43"));
  editor->hide();

  struct Step {
    int key;
    int row, column;
  };
  const Step steps[] = {{Qt::Key_Right, 2, 4}, {Qt::Key_Down, 3, 4}, {Qt::Key_Left, 3, 3},
                        {Qt::Key_Up, 2, 3},    {Qt::Key_Up, 1, 3},   {Qt::Key_Up, 0, 3},
                        {Qt::Key_Up, 0, 3}};  // the top row stops it
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(form->Grid().SelectedRow(), s.row) << s.key;
    EXPECT_EQ(form->Grid().SelectedColumn(), s.column) << s.key;
  }
  EXPECT_TRUE(editor->isHidden()) << "arrows only select";
  EXPECT_EQ(editor->Title().text(), QStringLiteral("0x23"));
  EXPECT_EQ(form->Grid().SelectionFrame().geometry().topLeft(),
            QPoint(grid->x() + 17 * 3 - 1, grid->y() - 1));
  for (int i = 0; i < kFontColumns + 2; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(form->Grid().SelectedColumn(), kFontColumns - 1) << "the last column stops it";
}

// Enter opens the editor with the keys in it; arrows move the marked pixel, Space toggles it
// into the table; Enter gives the keys back to the grid, Escape closes the editor.
TEST_F(KeyboardTest, TheGlyphEditorIsWorkedByArrowsAndSpace) {
  StartActive();
  form->MenuControl(kMenuChange);
  form->SelectTab(form->UserFontTab());
  QWidget* grid = &form->Grid().GridImage();
  grid->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Right);  // cell 0x21
  Key(Qt::Key_Return);
  ASSERT_TRUE(editor->isVisible());
  Activate(editor.get());
  ASSERT_EQ(QApplication::focusWidget(), editor.get());
  EXPECT_TRUE(editor->PixelMark().isVisible());

  for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left}) Key(key);
  EXPECT_EQ(editor->MarkedPixel(), 6);  // row 1, column 1
  EXPECT_EQ(editor->PixelMark().geometry(), editor->PixelPicture(6).geometry());
  // Each Space turns the pixel over, in the editor and in the table.
  const FontCell& cell = form->dispatcher().EditedFontTable().At(0, 1);
  for (int k : {6, 31}) {
    if (k == 31)
      for (int i = 0; i < kGlyphHeight + 1; ++i) Key(Qt::Key_Down);  // the bottom row stops it
    EXPECT_EQ(editor->MarkedPixel(), k);
    for (int press = 0; press < 2; ++press) {
      const bool before = PixelLit(cell, k);
      Key(Qt::Key_Space);
      EXPECT_NE(PixelLit(cell, k), before) << k;
      EXPECT_EQ(editor->PixelTag(k), before ? 0 : 1) << k;
    }
  }

  Key(Qt::Key_Return);
  Activate(form.get());
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_TRUE(editor->isVisible());
  Key(Qt::Key_Return);
  Activate(editor.get());
  Key(Qt::Key_Escape);
  EXPECT_TRUE(editor->isHidden());
  Activate(form.get());
  EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(KeyboardTest, TheLogoIsPlacedAndSizedByArrows) {
  sim::DisplayState graphic;
  graphic.firmwareText = "7QXKRT2 V1.0";
  StartActive(graphic);
  ConnectAndActivate();
  form->MenuControl(kMenuChange);
  form->SelectTab(form->LogoTab());
  // Enter on the focused "Load Bitmap" asks for the file, as a click does.
  dialogs.files.push_back(LogoFile());
  Child<QLabel>("LoadBitmap_lbl")->setFocus(Qt::TabFocusReason);
  Key(Qt::Key_Return);
  ASSERT_EQ(dialogs.fileAsks.size(), 1u);
  QLabel* logo = form->Logo().LogoImage;
  ASSERT_TRUE(logo->isVisible());
  logo->setFocus(Qt::TabFocusReason);
  const QRect start = logo->geometry();
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    QRect expected;  // relative to the start: x, y, width, height change
  };
  const Step steps[] = {
      {Qt::Key_Right, Qt::NoModifier, {1, 0, 0, 0}},
      {Qt::Key_Down, Qt::NoModifier, {1, 1, 0, 0}},
      {Qt::Key_Left, Qt::ControlModifier, {-9, 1, 0, 0}},
      {Qt::Key_Up, Qt::NoModifier, {-9, 0, 0, 0}},
      {Qt::Key_Left, Qt::ShiftModifier, {-9, 0, -1, 0}},
      {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, {-9, 0, -1, -10}},
      {Qt::Key_Down, Qt::ShiftModifier, {-9, 0, -1, -9}},
  };
  for (const Step& s : steps) {
    Key(s.key, s.modifiers);
    const QRect& d = s.expected;
    EXPECT_EQ(logo->geometry(), QRect(start.x() + d.x(), start.y() + d.y(),
                                      start.width() + d.width(), start.height() + d.height()))
        << s.key;
  }
  for (int i = 0; i < 10; ++i) Key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(logo->height(), 1) << "a picture keeps one pixel";
}

}  // namespace
}  // namespace vfd::test
