#pragma once
// What a headless run showed, in order: dialogs, message boxes with their answers, file
// requests, shell opens, main-window titles, modeless windows and progress steps.

#include <string>
#include <vector>

namespace ui::headless {

struct TranscriptEntry {
  std::string kind;    // "dialog", "message", "file", "shell", "title", "window", "progress",
                       // "status", "popup", "print"
  std::string text;    // title, message text, path, target
  std::string detail;  // caption and answer, template id and end code, ...
};

class Transcript {
 public:
  void Add(std::string kind, std::string text, std::string detail = {});
  const std::vector<TranscriptEntry>& Entries() const { return entries_; }
  // The texts of the entries of one kind, in order.
  std::vector<std::string> Texts(const std::string& kind) const;
  bool Contains(const std::string& kind, const std::string& text) const;
  int Count(const std::string& kind) const;
  // One line per entry: "kind: text [detail]".
  std::string ToString() const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<TranscriptEntry> entries_;
};

}  // namespace ui::headless
