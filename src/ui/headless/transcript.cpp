#include "ui/headless/transcript.h"

#include <algorithm>

namespace ui::headless {

void Transcript::Add(std::string kind, std::string text, std::string detail) {
  entries_.push_back({std::move(kind), std::move(text), std::move(detail)});
}

std::vector<std::string> Transcript::Texts(const std::string& kind) const {
  std::vector<std::string> out;
  for (const TranscriptEntry& e : entries_) {
    if (e.kind == kind) out.push_back(e.text);
  }
  return out;
}

bool Transcript::Contains(const std::string& kind, const std::string& text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const TranscriptEntry& e) {
    return e.kind == kind && e.text == text;
  });
}

int Transcript::Count(const std::string& kind) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const TranscriptEntry& e) { return e.kind == kind; }));
}

std::string Transcript::ToString() const {
  std::string out;
  for (const TranscriptEntry& e : entries_) {
    out += e.kind + ": " + e.text;
    if (!e.detail.empty()) out += " [" + e.detail + "]";
    out += '\n';
  }
  return out;
}

}  // namespace ui::headless
