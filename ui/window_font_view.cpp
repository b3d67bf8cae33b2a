// SPDX-License-Identifier: GPL-3.0-or-later
// TForm1's side of the font grid for the dispatcher (DispatcherView).
#include "ui/font_grid.h"
#include "ui/glyph_editor.h"
#include "ui/main_window.h"

namespace vfd {

void TForm1::EraseFontGrid() { fontGrid_->EarseTable(); }
void TForm1::DrawFontGrid() { fontGrid_->DrawFontTable(); }
void TForm1::HideFontSelection() { fontGrid_->HideSelection(); }
void TForm1::HideGlyphEditor() { fontGrid_->HideEditor(); }

void TForm1::ShowFontPage() {
  MenuControl(kMenuChange);
  SelectTab(TabSheet2);
}

}  // namespace vfd
