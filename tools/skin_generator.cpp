// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the window's skin pictures, its link icon and the program's icon into a folder (the
// build's res/), so that
// anyone can re-make or restyle them: every picture is plain QPainter work, nothing is
// copied from elsewhere. Usage: vfd_skin_generator <output folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <algorithm>
#include <functional>

namespace {

constexpr int kJpegQuality = 92;

// Palette of the window: deep blue menu, amber highlight, pale steel buttons, VFD cyan-green.
const QColor kMenuTop(0x3A, 0x5F, 0x9E), kMenuBottom(0x1B, 0x2F, 0x5C);
const QColor kHighlightTop(0xFF, 0xB3, 0x47), kHighlightBottom(0xD9, 0x6A, 0x00);
const QColor kButtonTop(0xF4, 0xF7, 0xFB), kButtonBottom(0xB9, 0xC9, 0xDE);
const QColor kButtonEdge(0x6B, 0x84, 0xA8);
const QColor kVfdGlow(0x4D, 0xFF, 0xD2), kVfdGlass(0x0B, 0x1A, 0x1A);

struct Picture {
  const char* name;
  QSize size;
  std::function<void(QPainter&, const QRect&)> draw;
};

// A rounded, vertically shaded plate: the menu entries and the skinned buttons.
void Plate(QPainter& p, const QRect& r, QColor top, QColor bottom, QColor edge) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, top);
  g.setColorAt(1.0, bottom);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(edge, 1.5));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 6, 6);
  // A soft shine on the upper half.
  QColor shine(255, 255, 255, 60);
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawRoundedRect(QRectF(r).adjusted(3, 3, -3, -r.height() / 2.0), 4, 4);
}

// The display's housing with its glass: two lines of `columns` 5x7 cells, every cell showing
// a few lit dots. The dots grow with the glass.
void VfdHousing(QPainter& p, const QRectF& housing, int columns) {
  const double scale = housing.height() / 70.0;  // the How To Use picture's housing is 70 high
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2 * scale));
  p.setBrush(QColor(0x50, 0x55, 0x5A));
  p.drawRoundedRect(housing, 8 * scale, 8 * scale);
  const QRectF glass = housing.adjusted(8 * scale, 10 * scale, -8 * scale, -10 * scale);
  p.setBrush(kVfdGlass);
  p.drawRect(glass);
  p.setPen(Qt::NoPen);
  const double cellW = glass.width() / columns, cellH = glass.height() / 2.0;
  const double dotRadius = std::min(cellW / 10.0, cellH / 14.0) * 0.9;
  for (int line = 0; line < 2; ++line) {
    for (int col = 0; col < columns; ++col) {
      for (int dot = 0; dot < 35; ++dot) {
        const bool lit = ((col * 7 + dot * 3 + line * 5) % 4) != 0 && col % 6 != 5;
        p.setBrush(lit ? kVfdGlow : QColor(0x18, 0x30, 0x30));
        const double x = glass.left() + col * cellW + (dot % 5 + 0.5) * cellW / 5.0;
        const double y = glass.top() + line * cellH + (dot / 5 + 0.5) * cellH / 7.0;
        p.drawEllipse(QPointF(x, y), dotRadius, dotRadius);
      }
    }
  }
}

// The pole under a housing, and its foot.
void Pole(QPainter& p, const QRect& r, double top, double width, double footWidth) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x80, 0x86, 0x8C));
  const double footHeight = width * 10 / 12.0;
  const double footTop = r.height() - footHeight - width / 3;
  p.drawRect(QRectF(r.width() / 2.0 - width / 2, top, width, footTop - top));
  p.drawRoundedRect(QRectF(r.width() / 2.0 - footWidth / 2, footTop, footWidth, footHeight),
                    width / 3, width / 3);
}

// A 2x20 dot-matrix display on its pole: the picture of the How To Use page.
void PoleDisplay(QPainter& p, const QRect& r) {
  const QRectF housing(10, 20, r.width() - 20, 70);
  VfdHousing(p, housing, 20);
  Pole(p, r, housing.bottom(), 12, 80);
}

// The program's icon for the desktop: the pole display, fewer cells so that they read small.
void ProgramIcon(QPainter& p, const QRect& r) {
  p.fillRect(r, Qt::transparent);
  const double s = r.width();
  const QRectF housing(s * 0.04, s * 0.18, s * 0.92, s * 0.42);
  VfdHousing(p, housing, 8);
  Pole(p, r, housing.bottom(), s * 0.09, s * 0.5);
}

// A nine-pin serial plug with its cable: the picture of the Scan page.
void SerialPlug(QPainter& p, const QRect& r) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shell;
  const double w = r.width() * 0.7, h = r.height() * 0.34;
  const double left = (r.width() - w) / 2, top = r.height() * 0.15;
  shell.moveTo(left, top);
  shell.lineTo(left + w, top);
  shell.lineTo(left + w * 0.9, top + h);
  shell.lineTo(left + w * 0.1, top + h);
  shell.closeSubpath();
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
  p.setBrush(QColor(0xC8, 0xCC, 0xD0));
  p.drawPath(shell);
  p.setBrush(QColor(0x30, 0x30, 0x30));
  for (int i = 0; i < 5; ++i)
    p.drawEllipse(QPointF(left + w * (0.2 + 0.15 * i), top + h * 0.33), 2.5, 2.5);
  for (int i = 0; i < 4; ++i)
    p.drawEllipse(QPointF(left + w * (0.275 + 0.15 * i), top + h * 0.7), 2.5, 2.5);
  // Cable down to the bottom edge.
  p.setPen(QPen(QColor(0x2F, 0x4F, 0x8F), 6, Qt::SolidLine, Qt::RoundCap));
  QPainterPath cable;
  cable.moveTo(r.width() / 2.0, top + h);
  cable.cubicTo(r.width() / 2.0, r.height() * 0.75, r.width() * 0.2, r.height() * 0.7,
                r.width() * 0.25, r.height() - 4);
  p.setBrush(Qt::NoBrush);
  p.drawPath(cable);
}

// Two interlocked chain links: the link indicator.
void LinkIcon(QPainter& p, const QRect& r) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  const double s = r.width();
  p.translate(s / 2, s / 2);
  p.rotate(-45);
  p.setPen(QPen(QColor(0x10, 0x80, 0x30), s * 0.12));
  p.drawRoundedRect(QRectF(-s * 0.42, -s * 0.14, s * 0.5, s * 0.28), s * 0.14, s * 0.14);
  p.setPen(QPen(QColor(0x20, 0xB0, 0x45), s * 0.12));
  p.drawRoundedRect(QRectF(-s * 0.08, -s * 0.14, s * 0.5, s * 0.28), s * 0.14, s * 0.14);
}

// One pixel of the glyph editor, 25 by 25: a grey outline (neighbours share it) around a
// dark dot (lit) or white (unlit).
void GlyphPixel(QPainter& p, const QRect& r, bool lit) {
  p.fillRect(r, QColor(0xC8, 0xC8, 0xC8));
  p.fillRect(r.adjusted(1, 1, -1, -1), Qt::white);
  if (lit) p.fillRect(r.adjusted(3, 3, -3, -3), QColor(0x3C, 0x3C, 0x3C));
}

// The format follows the name: JPEG pictures, transparent ICO and PNG icons.
bool Write(const QDir& dir, const Picture& picture) {
  const QString name = QString::fromLatin1(picture.name);
  const bool jpeg = name.endsWith(QLatin1String(".jpg"));
  QImage image(picture.size, jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  // A new image holds whatever the memory held: an icon starts transparent, a picture white.
  image.fill(jpeg ? Qt::white : Qt::transparent);
  {
    QPainter painter(&image);
    picture.draw(painter, image.rect());
  }
  const QString path = dir.filePath(name);
  if (!image.save(path, nullptr, jpeg ? kJpegQuality : -1)) {
    std::fprintf(stderr, "vfd_skin_generator: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: vfd_skin_generator <output folder>\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "vfd_skin_generator: cannot create %s\n", argv[1]);
    return 1;
  }
  const Picture pictures[] = {
      {"bottom.jpg",
       {92, 56},
       [](QPainter& p, const QRect& r) { Plate(p, r, kMenuTop, kMenuBottom, kMenuBottom); }},
      {"motion.jpg",
       {92, 56},
       [](QPainter& p, const QRect& r) {
         Plate(p, r, kHighlightTop, kHighlightBottom, kHighlightBottom);
       }},
      {"btn.jpg",
       {124, 30},
       [](QPainter& p, const QRect& r) { Plate(p, r, kButtonTop, kButtonBottom, kButtonEdge); }},
      {"btn_click.jpg",
       {124, 30},
       [](QPainter& p, const QRect& r) {
         Plate(p, r, kButtonBottom.darker(115), kButtonTop.darker(105), kButtonEdge.darker(130));
       }},
      {"index.jpg", {220, 200}, PoleDisplay},
      {"interface.jpg", {120, 110}, SerialPlug},
      {"Link.ico", {32, 32}, LinkIcon},
      {"Font_Draw.jpg", {25, 25}, [](QPainter& p, const QRect& r) { GlyphPixel(p, r, true); }},
      {"Font_Empty.jpg", {25, 25}, [](QPainter& p, const QRect& r) { GlyphPixel(p, r, false); }},
      {"vfdconfig.png", {256, 256}, ProgramIcon},
  };
  bool ok = true;
  for (const Picture& picture : pictures) ok = Write(dir, picture) && ok;
  return ok ? 0 : 1;
}
