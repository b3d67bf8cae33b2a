// A failed Connect or Auto-Scan stays visible where the link indicator stands: what was
// tried, on which port, and why, until the next attempt; a link clears it.
#include <QLabel>
#include <QListWidget>

#include "window_fixture.h"

namespace vfd::test {
namespace {

class LinkStatusTest : public WindowFixture {
 protected:
  QString Status() { return Child<QLabel>("LinkStatus")->text(); }
};

TEST_F(LinkStatusTest, AFailedAttemptSaysWhatWasTriedWhereAndWhyUntilTheNext) {
  StartWindow();
  EXPECT_EQ(Status(), QString()) << "nothing tried yet";
  const QString port = QString::fromStdString(display->PortName());
  struct Case {
    const char* name;
    int code;
    bool silent;
    bool portChosen;
    QString expected;
  };
  const Case cases[] = {
      {"silent display", kFuncConnect, true, true,
       QStringLiteral("Connect on %1: Device Not Found").arg(port)},
      {"no port chosen", kFuncConnect, false, false, QStringLiteral("Connect: no port chosen")},
      {"scan finds nothing", kFuncAutoScan, true, true,
       QStringLiteral("Auto-Scan on every port: Device Not Found")},
  };
  for (const Case& c : cases) {
    display->SetFaults({.silent = c.silent});
    if (c.portChosen) SelectDisplayPort();
    else Child<QListWidget>("ListBox1")->setCurrentItem(nullptr);
    Press(c.code);
    EXPECT_FALSE(form->Linked()) << c.name;
    EXPECT_EQ(Status(), c.expected) << c.name;
    EXPECT_FALSE(Child<QLabel>("LinkStatus")->isHidden()) << c.name;
  }

  display->SetFaults({});
  SelectDisplayPort();
  Press(kFuncConnect);
  ASSERT_TRUE(form->Linked());
  EXPECT_EQ(Status(), QString()) << "a link clears it";
}

}  // namespace
}  // namespace vfd::test
