#include "ui/headless/script.h"

#include "ui/headless/driver.h"

namespace ui::headless {

std::string DialogStep::Describe() const {
  return title.empty() ? "dialog with template " + std::to_string(template_id)
                       : "dialog \"" + title + "\"";
}

Script& MessageStep::answer(int button) {
  reply = button;
  escaped = false;
  return *script;
}

Script& MessageStep::escape() {
  reply = 0;
  escaped = true;
  return *script;
}

MessageStep& MessageStep::expect_caption(std::string c) {
  caption = std::move(c);
  return *this;
}

std::string MessageStep::Describe() const {
  return "message box \"" + text + "\"" + (escaped ? " (escape)" : "");
}

Script& FileStep::choose(std::string path) {
  paths = {std::move(path)};
  cancelled = false;
  return *script;
}

Script& FileStep::choose(std::vector<std::string> several) {
  paths = std::move(several);
  cancelled = false;
  return *script;
}

Script& FileStep::cancel() {
  cancelled = true;
  paths.clear();
  return *script;
}

std::string FileStep::Describe() const {
  return cancelled ? "file dialog (cancel)"
                   : "file dialog (" + (paths.empty() ? std::string("no path") : paths[0]) + ")";
}

Script& Script::dialog(std::string title, std::function<void(Driver&)> drive) {
  auto s = std::make_unique<DialogStep>();
  s->title = std::move(title);
  s->drive = std::move(drive);
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::dialog(int template_id, std::function<void(Driver&)> drive) {
  auto s = std::make_unique<DialogStep>();
  s->template_id = template_id;
  s->drive = std::move(drive);
  steps_.push_back(std::move(s));
  return *this;
}

MessageStep& Script::message(std::string text) {
  auto s = std::make_unique<MessageStep>();
  s->text = std::move(text);
  s->script = this;
  MessageStep& ref = *s;
  steps_.push_back(std::move(s));
  return ref;
}

FileStep& Script::file() {
  auto s = std::make_unique<FileStep>();
  s->script = this;
  s->cancelled = true;  // until choose() says otherwise
  FileStep& ref = *s;
  steps_.push_back(std::move(s));
  return ref;
}

std::string Script::Leftover() const {
  std::string out;
  for (const auto& s : steps_) {
    if (!out.empty()) out += "; ";
    out += s->Describe();
  }
  return out;
}

std::unique_ptr<Step> Script::Next() {
  if (steps_.empty()) return nullptr;
  std::unique_ptr<Step> s = std::move(steps_.front());
  steps_.pop_front();
  return s;
}

}  // namespace ui::headless
