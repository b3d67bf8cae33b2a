// A picture with a caption label on top: the menu entries and the skinned buttons are made
// of such pairs. Both halves of a pair react to the mouse; the caption takes the keyboard
// focus.
#pragma once

#include <QPixmap>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace vfd {

struct SkinPair {
  QLabel* picture = nullptr;
  QLabel* caption = nullptr;

  bool Owns(const QObject* sender) const;
  void SetVisible(bool visible) const;
};

// The caption's look: the focus mark's frame (ui/focus_mark.h) while it has the keyboard
// focus, after any rules of its own (the menu's white bold text).
QString CaptionStyle(const QString& ownRules = QString());

// Creates the pair at geometry (x, y, w, h) inside parent: the picture scales its skin to
// the size, the caption is centred over it. pictureName and captionName are the controls'
// object names (Image1, Button1, Label7, ...).
SkinPair MakeSkinPair(QWidget* parent, int x, int y, int w, int h, const QString& pictureName,
                      const QString& captionName, const QString& caption);

// The window's pictures, read once from res/. A missing picture is an empty pixmap (the
// control then shows nothing) and a trace line naming the file.
struct Skins {
  explicit Skins(const QString& resDir);

  QPixmap menu;          // bottom.jpg
  QPixmap menuSelected;  // motion.jpg
  QPixmap button;        // btn.jpg
  QPixmap buttonDown;    // btn_click.jpg
  QPixmap index;         // index.jpg
  QPixmap interface;     // interface.jpg
  QPixmap link;          // Link.ico
};

}  // namespace vfd
