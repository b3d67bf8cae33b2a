// Alt+letter for every menu entry, tab and skinned button. The letters are chosen from the
// captions as they stand after res/Config.ini replaced them, so that a translated caption
// still gets one, and no two controls shown together share a letter.
#pragma once

#include <QString>

class QLabel;

namespace vfd {

// caption with "&" before its first letter or digit that is not in taken (case does not
// count), which joins taken; a caption's own "&" is doubled so that it shows as itself.
// Without a free letter the caption gets no mnemonic.
QString WithMnemonic(const QString& caption, QString& taken);

// Gives a caption label its mnemonic: Alt+letter then puts the keyboard focus on it.
void GiveMnemonic(QLabel* caption, QString& taken);

}  // namespace vfd
