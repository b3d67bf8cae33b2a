#include "ui/skin_button.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>

#include "platform/debug_trace.h"
#include "platform/whole_file.h"

namespace vfd {

bool SkinPair::Owns(const QObject* sender) const {
  return sender != nullptr && (sender == picture || sender == caption);
}

void ShowFocusFrame(QLabel* caption, bool shown) {
  caption->setFrameStyle(shown ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  caption->setLineWidth(kFocusFrameWidth);
}

void SkinPair::SetVisible(bool visible) const {
  picture->setVisible(visible);
  caption->setVisible(visible);
}

SkinPair MakeSkinPair(QWidget* parent, int x, int y, int w, int h, const QString& pictureName,
                      const QString& captionName, const QString& caption) {
  SkinPair pair;
  pair.picture = new QLabel(parent);
  pair.picture->setObjectName(pictureName);
  pair.picture->setGeometry(x, y, w, h);
  pair.picture->setScaledContents(true);
  pair.picture->setCursor(Qt::PointingHandCursor);

  pair.caption = new QLabel(caption, parent);
  pair.caption->setObjectName(captionName);
  pair.caption->setGeometry(x, y, w, h);
  pair.caption->setAlignment(Qt::AlignCenter);
  pair.caption->setWordWrap(true);
  pair.caption->setAttribute(Qt::WA_TranslucentBackground);
  pair.caption->setCursor(Qt::PointingHandCursor);
  // Reached with Tab and pressed with Space or Enter (the window's key handling).
  pair.caption->setFocusPolicy(Qt::StrongFocus);
  return pair;
}

namespace {

// A skin picture is a few hundred kilobytes at most.
constexpr size_t kMaxSkinFileBytes = 16 * 1024 * 1024;

// Read as a regular file first: a named pipe in its place must not hold the start.
QPixmap LoadSkin(const QDir& resDir, const char* name) {
  const QString path = resDir.filePath(QString::fromLatin1(name));
  const WholeFile file = ReadWholeFile(QFile::encodeName(path).toStdString(), kMaxSkinFileBytes);
  QPixmap pixmap;
  if (file.error != WholeFileError::kNone)
    DebugTrace("Skin picture refused: %s", file.why.c_str());
  else if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                                static_cast<uint>(file.bytes.size())))
    DebugTrace("Skin picture unreadable: %s", qPrintable(path));
  return pixmap;
}

}  // namespace

Skins::Skins(const QString& resDir) {
  const QDir dir(resDir);
  menu = LoadSkin(dir, "bottom.jpg");
  menuSelected = LoadSkin(dir, "motion.jpg");
  button = LoadSkin(dir, "btn.jpg");
  buttonDown = LoadSkin(dir, "btn_click.jpg");
  index = LoadSkin(dir, "index.jpg");
  interface = LoadSkin(dir, "interface.jpg");
  link = LoadSkin(dir, "Link.ico");
}

}  // namespace vfd
