#include "ui/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

#include "ui/dialog.h"
#include "ui/frame.h"

namespace ui::headless {
namespace {

std::string DialogName(const Dialog& d) {
  return "dialog \"" + d.GetWindowText() + "\" (template " + std::to_string(d.Template().id) + ")";
}

int FirstButton(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

bool Offers(unsigned type, int button) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return button == IDOK;
    case MB_OKCANCEL: return button == IDOK || button == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return button == IDABORT || button == IDRETRY || button == IDIGNORE;
    case MB_YESNOCANCEL: return button == IDYES || button == IDNO || button == IDCANCEL;
    case MB_YESNO: return button == IDYES || button == IDNO;
    case MB_RETRYCANCEL: return button == IDRETRY || button == IDCANCEL;
    default: return false;
  }
}

const char* ButtonName(int b) {
  switch (b) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
  }
}

}  // namespace

// Records what windows show while no one looks: titles, progress and status texts.
class HeadlessHost::Peers : public FramePeer {
 public:
  Peers(HeadlessHost& host, Window& window, bool record_controls)
      : host_(host), window_(window), record_controls_(record_controls) {}
  void TitleChanged() override {
    if (dynamic_cast<Frame*>(&window_)) host_.transcript_.Add("title", window_.GetWindowText());
  }
  void ShowChanged() override {
    host_.transcript_.Add("window", window_.GetWindowText(),
                          window_.IsWindowVisible() ? "shown" : "hidden");
  }
  void Moved() override {}
  void Repaint() override {}
  void EndMarked() override {}
  void TakeInput() override {
    if (!host_.on_take_input) return;
    if (auto* dialog = dynamic_cast<Dialog*>(&window_)) host_.on_take_input(*dialog);
  }
  void StatusChanged() override {}
  void CommandsChanged() override {}
  void ControlChanged(ControlModel& c, Aspect what) {
    if (!record_controls_) return;
    if (what == Aspect::Progress && c.kind == ControlKind::ProgressBar) {
      host_.transcript_.Add("progress", window_.GetWindowText(),
                            std::to_string(c.pos) + "/" + std::to_string(c.upper));
    } else if (what == Aspect::Text && c.kind == ControlKind::Static) {
      host_.transcript_.Add("status", c.text, window_.GetWindowText());
    }
  }

 private:
  HeadlessHost& host_;
  Window& window_;
  bool record_controls_;
};

namespace {
// One peer per control, forwarding to the window's recorder.
class ControlRecorder : public ControlPeer {
 public:
  ControlRecorder(ControlModel& c, std::function<void(ControlModel&, Aspect)> f)
      : c_(c), f_(std::move(f)) {}
  void Changed(Aspect what, int) override { f_(c_, what); }

 private:
  ControlModel& c_;
  std::function<void(ControlModel&, Aspect)> f_;
};
}  // namespace

std::optional<std::string> MemoryProfileStore::Read(const std::string& section,
                                                    const std::string& key) {
  auto it = values.find({section, key});
  if (it == values.end()) return std::nullopt;
  return it->second;
}

void MemoryProfileStore::Write(const std::string& section, const std::string& key,
                               const std::string& value) {
  values[{section, key}] = value;
}

void MemoryProfileStore::Remove(const std::string& section, const std::string& key) {
  values.erase({section, key});
}

HeadlessHost::HeadlessHost() : previous_(CurrentHostOrNull()) { SetCurrentHost(this); }

HeadlessHost::~HeadlessHost() {
  SetCurrentHost(previous_);
  if (!finished_ && !script_.empty() && std::uncaught_exceptions() == 0) {
    // Leftover answers mean the program did not ask what the test expected.
    std::fprintf(stderr, "headless script not finished; left over: %s\n",
                 script_.Leftover().c_str());
    std::abort();
  }
}

void HeadlessHost::Finish() {
  finished_ = true;
  if (!script_.empty()) {
    std::string left = script_.Leftover();
    script_.Clear();
    throw ScriptFailure("the program did not ask for: " + left);
  }
}

int HeadlessHost::RunModal(Dialog& dialog) {
  struct Finisher {
    Dialog& d;
    bool done = false;
    ~Finisher() {
      if (!done) d.FinishRun();
    }
  } finisher{dialog};

  if (!dialog.BeginRun(true)) {
    transcript_.Add("dialog", dialog.GetWindowText(), "ended while opening");
    finisher.done = true;
    return dialog.FinishRun();
  }
  transcript_.Add("dialog", dialog.GetWindowText(),
                  "template " + std::to_string(dialog.Template().id));
  if (!(autopilot && autopilot(dialog))) {
    std::unique_ptr<Step> step = script_.Next();
    auto* ds = dynamic_cast<DialogStep*>(step.get());
    bool match = ds && (ds->title.empty() ? ds->template_id == dialog.Template().id
                                          : ds->title == dialog.GetWindowText());
    if (!match) {
      throw ScriptFailure("unexpected " + DialogName(dialog) + "; the script expected " +
                          (step ? step->Describe() : std::string("nothing more")));
    }
    Driver driver(dialog);
    if (ds->drive) ds->drive(driver);
  }
  if (!dialog.EndMarked()) {
    throw ScriptFailure(DialogName(dialog) + " is still open after its script step");
  }
  finisher.done = true;
  int code = dialog.FinishRun();
  transcript_.Add("ended", dialog.GetWindowText(), std::to_string(code));
  return code;
}

bool HeadlessHost::CreateModeless(Dialog& dialog, Window*) {
  auto peers = std::make_unique<Peers>(*this, dialog, true);
  Peers* raw = peers.get();
  peers_[&dialog] = std::move(peers);
  modeless_.push_back(&dialog);
  dialog.SetPeer(raw);
  // The window's own set-up is not recorded: the transcript shows what the opener does.
  dialog.BeginRun(false);
  dialog.SetPeer(raw);
  transcript_.Add("window", dialog.GetWindowText(), "created");
  for (const auto& c : dialog.Controls()) {
    auto rec = std::make_unique<ControlRecorder>(
        *c, [raw](ControlModel& m, Aspect a) { raw->ControlChanged(m, a); });
    c->peer = rec.get();
    recorders_[c.get()] = std::move(rec);
  }
  return true;
}

void HeadlessHost::DestroyModeless(Dialog& dialog) {
  transcript_.Add("window", dialog.GetWindowText(), "destroyed");
  for (const auto& c : dialog.Controls()) recorders_.erase(c.get());
  dialog.FinishRun();
  modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), &dialog), modeless_.end());
  peers_.erase(&dialog);
}

int HeadlessHost::ShowMessageBox(Window*, const std::string& text, const std::string& caption,
                                 unsigned type) {
  if (message_pilot) {
    const int answer = message_pilot(text, type);
    transcript_.Add("message", text, caption + ": " + ButtonName(answer));
    return answer;
  }
  std::unique_ptr<Step> step = script_.Next();
  auto* ms = dynamic_cast<MessageStep*>(step.get());
  if (!ms || ms->text != text) {
    transcript_.Add("message", text, caption + ": unexpected");
    throw ScriptFailure("unexpected message box \"" + text + "\" (caption \"" + caption +
                        "\"); the script expected " +
                        (step ? step->Describe() : std::string("nothing more")));
  }
  if (!ms->caption.empty() && ms->caption != caption) {
    throw ScriptFailure("message box \"" + text + "\" has the caption \"" + caption +
                        "\", the script expected \"" + ms->caption + "\"");
  }
  if (ms->escaped) {
    const int answer = ClosedMessageBoxAnswer(type);
    transcript_.Add("message", text, caption + ": escaped, " + ButtonName(answer));
    return answer;
  }
  int answer = ms->reply ? ms->reply : FirstButton(type);
  if (!Offers(type, answer)) {
    throw ScriptFailure("message box \"" + text + "\" has no " + ButtonName(answer) + " button");
  }
  transcript_.Add("message", text, caption + ": " + ButtonName(answer));
  return answer;
}

FileAnswer HeadlessHost::AskFile(Window*, const FileRequest& request) {
  if (file_pilot) {
    FileAnswer answer = file_pilot(request);
    transcript_.Add("file", answer.ok && !answer.paths.empty() ? answer.paths.front() : std::string("(cancelled)"),
                    request.open ? "open" : "save");
    return answer;
  }
  std::unique_ptr<Step> step = script_.Next();
  auto* fs = dynamic_cast<FileStep*>(step.get());
  std::string what = std::string(request.open ? "open" : "save") + " file dialog";
  if (!fs) {
    throw ScriptFailure("unexpected " + what + " (proposed name \"" + request.file_name +
                        "\", filter \"" + request.filter + "\"); the script expected " +
                        (step ? step->Describe() : std::string("nothing more")));
  }
  if (fs->paths.size() > 1 && !request.multi_select) {
    throw ScriptFailure("the " + what + " takes one file, the script chose several");
  }
  FileAnswer answer;
  answer.ok = !fs->cancelled && !fs->paths.empty();
  answer.paths = fs->paths;
  std::string detail = (request.open ? "open" : "save");
  if (!request.file_name.empty()) detail += ", proposed " + request.file_name;
  transcript_.Add("file", answer.ok ? answer.paths.front() : std::string("(cancelled)"), detail);
  return answer;
}

bool HeadlessHost::OpenShell(const std::string& target) {
  transcript_.Add("shell", target);
  if (shell_pilot) return shell_pilot(target);
  return std::find(shell_failures.begin(), shell_failures.end(), target) == shell_failures.end();
}

void HeadlessHost::CreateFrame(Frame& frame) {
  frame_ = &frame;
  auto peers = std::make_unique<Peers>(*this, frame, false);
  frame.SetFramePeer(peers.get());
  peers_[&frame] = std::move(peers);
  transcript_.Add("frame", frame.GetWindowText());
}

void HeadlessHost::DestroyFrame(Frame& frame) {
  if (frame_ == &frame) frame_ = nullptr;
  frame.SetFramePeer(nullptr);
  peers_.erase(&frame);
}

int HeadlessHost::PopupMenu(Frame&, const MenuTemplate& menu, int, int) {
  transcript_.Add("popup", std::to_string(menu.id));
  return popup_answer;
}

void HeadlessHost::PrintView(Frame&, PrintJob job) {
  transcript_.Add("print", job == PrintJob::Print     ? "print"
                           : job == PrintJob::Preview ? "preview"
                                                      : "setup");
  if (print_pilot) print_pilot(job);
}

void HeadlessHost::PostQuit(int code) {
  quit_posted_ = true;
  quit_code_ = code;
}

void HeadlessHost::Fault(const std::string& what) { throw ScriptFailure("program fault: " + what); }

}  // namespace ui::headless
