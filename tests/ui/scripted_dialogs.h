// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs for tests: records every message box and file dialog, answers from a script.
// Without a scripted answer a box is answered OK (Yes for a Yes/No question) and a file
// dialog is cancelled.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialogs.h"

namespace vfd::test {

struct ShownBox {
  QString text;
  QString title;
  unsigned type;
};

struct AskedFile {
  bool save;
  QString filter;
  QString defaultExt;
  QString initialDir;
};

class ScriptedDialogs final : public Dialogs {
 public:
  int MessageBox(const QString& text, const QString& title, unsigned type) override {
    boxes.push_back({text, title, type});
    if (onBox) onBox(boxes.back());
    if (answers.empty()) return type == kBoxYesNo ? kAnswerYes : kAnswerOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<QString> OpenFile(const QString& filter, const QString& initialDir) override {
    fileAsks.push_back({false, filter, QString(), initialDir});
    return NextFile();
  }
  std::optional<QString> SaveFile(const QString& filter, const QString& defaultExt,
                                  const QString& initialDir) override {
    fileAsks.push_back({true, filter, defaultExt, initialDir});
    return NextFile();
  }

  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.text);
    return texts;
  }
  void Clear() {
    boxes.clear();
    fileAsks.clear();
  }

  std::vector<ShownBox> boxes;
  std::vector<AskedFile> fileAsks;
  std::deque<int> answers;                   // MessageAnswer values, in order
  std::deque<std::optional<QString>> files;  // chosen paths; nullopt = cancelled
  // Runs while a box is up, as the time a person takes to read it.
  std::function<void(const ShownBox&)> onBox;

 private:
  // The path is taken out as a QString: g++ -O2 warns -Wmaybe-uninitialized on a copy of the
  // optional<QString> itself.
  std::optional<QString> NextFile() {
    if (files.empty()) return std::nullopt;
    const bool cancelled = !files.front();
    const QString file = cancelled ? QString() : *files.front();
    files.pop_front();
    if (cancelled) return std::nullopt;
    return file;
  }
};

}  // namespace vfd::test
