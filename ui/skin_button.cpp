#include "ui/skin_button.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>

#include "platform/debug_trace.h"
#include "platform/whole_file.h"
#include "ui/focus_mark.h"

namespace vfd {

bool SkinPair::Owns(const QObject* sender) const {
  return sender != nullptr && (sender == picture || sender == caption);
}

QString CaptionStyle(const QString& ownRules) {
  // The frame is always there, clear until the focus comes, so the caption never moves.
  return QStringLiteral(
             "QLabel { %1 background: transparent; border: %2px solid transparent; } QLabel:focus { border-color: %3; }")
      .arg(ownRules)
      .arg(kFocusMarkWidth)
      .arg(QColor::fromRgb(kFocusMarkColour).name());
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
  pair.caption->setCursor(Qt::PointingHandCursor);
  // Reached with Tab and pressed with Space or Enter (the window's key handling).
  pair.caption->setFocusPolicy(Qt::StrongFocus);
  pair.caption->setFrameShape(QFrame::Box);
  pair.caption->setStyleSheet(CaptionStyle());
  pair.caption->setProperty(kMarksOwnFocus, true);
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
