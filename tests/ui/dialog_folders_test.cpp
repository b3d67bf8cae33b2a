// Where the file dialogs start: the user's documents folder (else home) at first, then the
// folder last used for that kind of file, kept between runs; never the program's folder.
#include <QDir>
#include <filesystem>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "ui/dialog_folders.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

class DialogFoldersTest : public WindowFixture {
 protected:
  // The folder the dialog of a function starts in (the dialog is cancelled).
  QString StartOf(int code) {
    dialogs.Clear();
    Press(code);
    EXPECT_EQ(dialogs.fileAsks.size(), 1u) << code;
    return dialogs.fileAsks.empty() ? QString() : dialogs.fileAsks.back().initialDir;
  }
  QString Path(const char* name) { return QString::fromStdString(home.File(name)); }
  // A settings file chosen in folder: the export writes it there.
  void ExportSettingsTo(const char* folder) {
    QDir().mkpath(Path(folder));
    dialogs.Clear();
    dialogs.files = {Path(folder) + QStringLiteral("/shop.cfg")};
    Press(kFuncExportSettings);
    ASSERT_TRUE(std::filesystem::exists(home.File(folder) + "/shop.cfg"));
  }

  TempFolder home;
  ScopedVariable homeEnv{"HOME", home.path().c_str()};
};

TEST_F(DialogFoldersTest, FirstInTheDocumentsFolderElseInTheHomeFolder) {
  struct Case {
    const char* documents;  // made before the window starts, or null
    const char* start;
  };
  const Case cases[] = {{nullptr, ""}, {"Documents", "Documents"}};
  for (const Case& c : cases) {
    if (c.documents != nullptr) QDir().mkpath(Path(c.documents));
    StartWindow();
    const QString expected = QString::fromStdString(home.path()) +
                             (*c.start ? QStringLiteral("/") + QLatin1String(c.start) : QString());
    for (int code : {kFuncImportSettings, kFuncFontImport, kFuncOpenBin}) {
      const QString start = StartOf(code);
      EXPECT_EQ(start, expected) << code;
      EXPECT_NE(start, form->AppDir()) << code;
    }
    StopWindow();
  }
}

TEST_F(DialogFoldersTest, EachKindOfFileStartsWhereItWasLastChosenAlsoInTheNextRun) {
  StartWindow();
  ExportSettingsTo("shop");
  EXPECT_EQ(StartOf(kFuncImportSettings), Path("shop")) << "settings: where they were saved";
  EXPECT_EQ(StartOf(kFuncExportSettings), Path("shop"));
  EXPECT_EQ(StartOf(kFuncFontImport), QString::fromStdString(home.path())) << "fonts: not yet";

  StopWindow();
  StartWindow();
  EXPECT_EQ(StartOf(kFuncImportSettings), Path("shop")) << "kept between runs";

  std::filesystem::remove_all(home.File("shop"));
  EXPECT_EQ(StartOf(kFuncImportSettings), QString::fromStdString(home.path()))
      << "a folder that is gone counts as none";
}

}  // namespace
}  // namespace vfd::test
