// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration page: the change handlers, the message field, and the firmware-variant
// rules applied to tabs and lists when a display of each variant connects.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "window_fixture.h"

namespace vfd::test {
namespace {

class ConfigPageTest : public WindowFixture {
 protected:
  QStringList Items(const char* comboName) {
    QStringList items;
    QComboBox* combo = Child<QComboBox>(comboName);
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  // Case-insensitive substring match over the entries: "USER" matches "31=USER-Define Character".
  bool AnyItemContains(const char* comboName, const QString& word) {
    return !Items(comboName).filter(word, Qt::CaseInsensitive).isEmpty();
  }
  // Asks the tab bar whether the page's tab is shown, not whether the page widget is visible. A
  // shown tab whose page is not current therefore still counts.
  bool TabShown(QWidget* tab) {
    QTabWidget* tabs = Child<QTabWidget>("PageControl1");
    return tabs->isTabVisible(tabs->indexOf(tab));
  }
};

TEST_F(ConfigPageTest, ListsStartFilledAndTheUserDefinedEntryEnablesItsDefaultList) {
  StartWindow();
  EXPECT_EQ(Items("ComboBox1"), QStringList({"4800", "9600", "19200", "38400"}));
  EXPECT_EQ(Items("ComboBox2"), QStringList({"None", "Even", "Odd"}));
  EXPECT_EQ(Items("ComboBox4").size(), 15);
  EXPECT_EQ(Items("ComboBox7").size(), 14);  // the user-defined entry is not a default
  EXPECT_EQ(Items("ComboBox8").size(), Items("ComboBox5").size() - 1);
  QComboBox* charSets = Child<QComboBox>("ComboBox4");
  QComboBox* defaults = Child<QComboBox>("ComboBox7");
  EXPECT_FALSE(defaults->isEnabled());

  const int user = charSets->findText(QStringLiteral("31=USER-Define Character"));
  charSets->setCurrentIndex(user);
  // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick. Emitting
  // it runs the page's change handler as a click would.
  emit charSets->activated(user);
  // The entry's leading number is what is stored: "31=USER-Define Character" gives 31.
  EXPECT_EQ(form->dispatcher().Config().charSet, 31);
  EXPECT_TRUE(defaults->isEnabled());

  // Position 13 is the last of the 14 defaults, and DL1 takes the position itself.
  defaults->setCurrentIndex(13);
  emit defaults->activated(13);
  EXPECT_EQ(form->dispatcher().Config().DL1, 13);

  // Leaving the user-defined entry disables the default list again.
  charSets->setCurrentIndex(0);
  emit charSets->activated(0);
  EXPECT_FALSE(defaults->isEnabled());
}

TEST_F(ConfigPageTest, LineAndCommandListsSetTheirCodes) {
  StartWindow();
  struct Case {
    const char* combo;
    int position;
    // A pointer to member lets one loop check a different config field for each list.
    char DeviceConfig::*field;
    char expected;
  };
  // A code is not always the position. Baud position 3 (38400) gives '3', but data bits position 0
  // gives '7'.
  const Case cases[] = {
      {"ComboBox1", 3, &DeviceConfig::baudCode, '3'},
      {"ComboBox2", 2, &DeviceConfig::parityCode, '2'},
      {"ComboBox3", 0, &DeviceConfig::dataBitsCode, '7'},
      {"ComboBox6", 7, &DeviceConfig::commandType, '7'},
  };
  for (const Case& c : cases) {
    QComboBox* combo = Child<QComboBox>(c.combo);
    combo->setCurrentIndex(c.position);
    emit combo->activated(c.position);
    EXPECT_EQ(form->dispatcher().Config().*c.field, c.expected) << c.combo;
  }
}

TEST_F(ConfigPageTest, MessageFieldIsCutToTwentyCharactersOnKeyUpKeepingTheCaret) {
  StartWindow();
  QLineEdit* edit = Child<QLineEdit>("Edit1");
  edit->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  EXPECT_EQ(edit->text().size(), 21);  // the field takes 21
  edit->setCursorPosition(5);
  // The cut happens on key release, not on setText: 26 letters become 21 in the field, then 20
  // after the release, with the caret still after "ABCDE".
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(edit, &release);
  EXPECT_EQ(edit->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(edit->cursorPosition(), 5);
}

// Keys that select (Ctrl+A, Shift+Home, Shift+Left) keep their selection once released.
TEST_F(ConfigPageTest, MessageFieldKeepsAKeyboardSelection) {
  StartWindow();
  QLineEdit* edit = Child<QLineEdit>("Edit1");
  edit->setFocus();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* selected;
  };
  const Case cases[] = {{Qt::Key_A, Qt::ControlModifier, "WELCOME"},
                        {Qt::Key_Home, Qt::ShiftModifier, "WELC"},
                        {Qt::Key_Left, Qt::ShiftModifier, "C"}};
  for (const Case& c : cases) {
    edit->setText(QStringLiteral("WELCOME"));
    // The caret sits between "WELC" and "OME". Ctrl+A selects all of "WELCOME", Shift+Home selects
    // back to the start ("WELC"), and Shift+Left selects the one character before the caret ("C").
    edit->setCursorPosition(4);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
    // The release is sent too, so the key-up cutting handler runs; the check is that the selection
    // survives it.
    EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.selected)) << c.key;
  }
}

// For one firmware text: the expected tab visibility, whether both code-page lists are shown, and
// words that must match no entry (gone) or at least one entry (kept).
struct VariantCase {
  const char* firmwareText;
  bool fontTab;
  bool logoTab;
  bool codePageRows;
  std::vector<const char*> goneFromCodePages;
  std::vector<const char*> keptInCodePages;
  std::vector<const char*> goneFromCharSets;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.firmwareText; }

class VariantRulesTest : public ConfigPageTest,
                         public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantRulesTest, FirmwareTextTrimsTabsAndLists) {
  const VariantCase& c = GetParam();
  sim::DisplayState state;
  state.firmwareText = c.firmwareText;
  // The text is set before the window starts, so the simulated display reports it when the window
  // connects, and the rules apply then.
  StartWindow(state);
  ConnectToDisplay();

  EXPECT_EQ(TabShown(form->UserFontTab()), c.fontTab);
  EXPECT_EQ(TabShown(form->LogoTab()), c.logoTab);
  EXPECT_EQ(!Child<QComboBox>("ComboBox5")->isHidden(), c.codePageRows);
  EXPECT_EQ(!Child<QComboBox>("ComboBox8")->isHidden(), c.codePageRows);
  for (const char* word : c.goneFromCodePages) {
    EXPECT_FALSE(AnyItemContains("ComboBox5", QString::fromLatin1(word))) << word;
  }
  for (const char* word : c.keptInCodePages) {
    EXPECT_TRUE(AnyItemContains("ComboBox5", QString::fromLatin1(word))) << word;
  }
  // A removed character set has to leave both the character-set list and its default list.
  for (const char* word : c.goneFromCharSets) {
    EXPECT_FALSE(AnyItemContains("ComboBox4", QString::fromLatin1(word))) << word;
    EXPECT_FALSE(AnyItemContains("ComboBox7", QString::fromLatin1(word))) << word;
  }
}

// Texts with the same stem differ by their suffix: "(007)" drops 1258 and VISCII, "(008)" keeps
// them, and "(010)" keeps CP-950 and CP-936 instead. Lists that are hidden ("7QXRT10 V2") are
// still checked for removed entries.
INSTANTIATE_TEST_SUITE_P(
    Variants, VariantRulesTest,
    ::testing::Values(
        VariantCase{"VFDSIM V1.00", true, false, true, {}, {"CP-950", "VISCII", "USER"}, {}},
        VariantCase{"7QXRT10 V2", false, false, false, {"USER"}, {}, {"USER", "Arabic"}},
        VariantCase{"7QXKRT0(007)",
                    false,
                    true,
                    true,
                    {"CP-950", "CP-936", "1258", "VISCII", "USER"},
                    {"1252"},
                    {"USER"}},
        VariantCase{
            "7QXKRT0(008)", false, true, true, {"CP-950", "CP-936"}, {"1258", "VISCII"}, {"USER"}},
        VariantCase{
            "7QXKRT2(010)", false, true, true, {"1258", "VISCII"}, {"CP-950", "CP-936"}, {"USER"}},
        VariantCase{"7QXWT V1",
                    true,
                    false,
                    true,
                    {"Arabic", "CP-950", "CP-936", "VISCII"},
                    {"USER"},
                    {"Arabic"}}));

TEST_F(ConfigPageTest, RemovalsStayWhenAnotherDisplayConnects) {
  sim::DisplayState state;
  state.firmwareText = "7QXRT10 V2";
  StartWindow(state);
  ConnectToDisplay();
  // Only the simulated display's firmware text changes; the window stays open for the second
  // connect.
  display->Modify([](sim::DisplayState& s) { s.firmwareText = "VFDSIM V1.00"; });

  ConnectToDisplay();

  // The read-back carries the new text with a "PN:" prefix, which proves the second connect
  // reached the changed display.
  EXPECT_STREQ(form->dispatcher().Config().firmwareText, "PN:VFDSIM V1.00");
  // Connecting to "VFDSIM V1.00" from a fresh start shows the font tab and the code-page rows.
  // Here the earlier display's removals stay in place.
  EXPECT_FALSE(AnyItemContains("ComboBox4", QStringLiteral("Arabic")));
  EXPECT_FALSE(TabShown(form->UserFontTab()));
  EXPECT_TRUE(Child<QComboBox>("ComboBox5")->isHidden());
}

}  // namespace
}  // namespace vfd::test
