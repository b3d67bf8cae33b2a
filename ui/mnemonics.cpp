#include "ui/mnemonics.h"

#include <QLabel>

namespace vfd {

QString WithMnemonic(const QString& caption, QString& taken) {
  QString text = QString(caption).replace(u'&', QStringLiteral("&&"));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'&') {
      ++i;  // the doubled "&" of the caption's own
      continue;
    }
    if (!c.isLetterOrNumber() || taken.contains(c.toLower())) continue;
    taken.append(c.toLower());
    return text.insert(i, u'&');
  }
  return text;
}

void GiveMnemonic(QLabel* caption, QString& taken) {
  caption->setText(WithMnemonic(caption->text(), taken));
  caption->setBuddy(caption);  // the caption is the control the keys then work
}

}  // namespace vfd
