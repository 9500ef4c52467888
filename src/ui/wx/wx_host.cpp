/*
 * Hosts the program on wxWidgets: Run records the command line, installs an app object whose
 * OnInit and OnExit call Start and Finish, and enters the wx main loop. The host keeps the main
 * frame's peer, modal dialog peers in a map plus a stack, and owns the modeless ones, and OwnerFor
 * picks parent windows from these. Message boxes, file choosers, printing and shell opening go to
 * wx, or, when a pilot function is set, to generic wx dialogs that RunAnswered ends with the
 * pilot's answer after saving a picture of them. A nonzero code from PostQuit wins over
 * ExitInstance's code and over wx's own return value.
 */
#include "ui/wx/wx_host.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
// The generic dialogs after the headers of the toolkit's own, whose bases they need.
#include <wx/generic/msgdlgg.h>
#include <wx/generic/prntdlgg.h>

#include "ui/app.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/services.h"
#include "ui/wx/wx_dialog_peer.h"
#include "ui/wx/wx_frame_peer.h"
#include "ui/wx/wx_layout_check.h"
#include "ui/wx/wx_picture.h"
#include "ui/wx/wx_profile_store.h"
#include "ui/wx/wx_util.h"

#ifdef GENARIUM_HAVE_GTK3
#include <gio/gio.h>
#endif

namespace ui::wx {
namespace {

class GenariumWxApp : public wxApp {
 public:
  explicit GenariumWxApp(WxHost& host) : host_(host) {}
  // The base's command-line parsing is skipped: the program reads its own command line.
  bool OnInit() override { return host_.Start(); }
  int OnExit() override {
    // The program's own shutdown runs before wx tears the app down.
    host_.Finish();
    return wxApp::OnExit();
  }

 private:
  WxHost& host_;
};

// The view draws nothing: one blank page.
class BlankPrintout : public wxPrintout {
 public:
  BlankPrintout() : wxPrintout("Genarium") {}
  bool OnPrintPage(int) override { return true; }
  // Exactly one page, page 1, which draws nothing.
  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override {
    *min_page = *max_page = *from = *to = 1;
  }
};

// The wx end code of a message box answered `id` (the inverse of ShowMessageBox's mapping).
int WxAnswer(int id, unsigned set) {
  // With MB_RETRYCANCEL, IDRETRY gives wxID_OK, which ShowMessageBox maps back to IDRETRY; with
  // MB_ABORTRETRYIGNORE it gives wxID_NO, mapped back to IDRETRY; any other id gives wxID_CANCEL.
  switch (id) {
    case IDOK: return wxID_OK;
    case IDYES: return wxID_YES;
    case IDNO: return wxID_NO;
    case IDABORT: return wxID_YES;
    case IDRETRY: return set == MB_RETRYCANCEL ? wxID_OK : wxID_NO;
    default: return wxID_CANCEL;
  }
}

// Only the program path is quoted, so {"/a b/prog", "x"} becomes "\"/a b/prog\" x"; later
// arguments are appended as they stand.
std::string QuoteArg(const std::string& a) {
  std::string q(1, '"');
  q.append(a);
  q.push_back('"');
  return q;
}

}  // namespace

WxHost::WxHost() { SetCurrentHost(this); }

WxHost::~WxHost() {
  // Clears the current host only if no other host has replaced this one.
  if (CurrentHostOrNull() == this) SetCurrentHost(nullptr);
}

int WxHost::Run(App& app, int argc, char** argv, std::function<void()> after_start) {
  app_ = &app;
  after_start_ = std::move(after_start);
  app.args.clear();
  app.command_line.clear();
  for (int i = 0; i < argc; ++i) {
    app.args.push_back(argv[i]);
    if (i > 0) app.command_line += ' ';
    app.command_line.append(i == 0 ? QuoteArg(argv[i]) : std::string(argv[i]));
  }
  wxApp::SetInstance(new GenariumWxApp(*this));
  int rc = wxEntry(argc, argv);
  // A code set by PostQuit or Finish wins; wx's return is used only when that is 0.
  return exit_code_ != 0 ? exit_code_ : rc;
}

bool WxHost::Start() {
  // A failed wx assertion is a program fault: report it and go on rather than stop the
  // user's work with a debugging dialog.
  wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                        const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "Genarium: program fault: wx assertion \"%s\" failed in %s (%s:%d) %s\n",
                 static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(msg.utf8_str()));
  });
  wxTheApp->SetAppName("Genarium");
  wxTheApp->SetAppDisplayName("Genarium");
  // Deleting the frame does not end the loop; PostQuit's ExitMainLoop does.
  wxTheApp->SetExitOnFrameDelete(false);  // the program ends by its own quit message
  if (!app_->InitInstance()) return false;
  // CallAfter runs the callback once the main loop starts handling events, after OnInit has
  // returned.
  if (after_start_) wxTheApp->CallAfter(after_start_);
  return true;
}

int WxHost::Finish() {
  int rc = app_ ? app_->ExitInstance() : 0;
  // An exit code already set by PostQuit is kept.
  if (exit_code_ == 0) exit_code_ = rc;
  if (settings_) settings_->Flush();
  return exit_code_;
}

wxWindow* WxHost::WxWindowOf(const Window* window) const {
  if (!window) return nullptr;
  // Modal dialogs are looked up first, then modeless ones, then the frame; any other window gives
  // null.
  if (auto it = dialogs_.find(window); it != dialogs_.end()) return it->second->window();
  if (auto it = modeless_.find(window); it != modeless_.end()) return it->second->window();
  if (frame_ && window == frame_model_) return frame_->window();
  return nullptr;
}

wxWindow* WxHost::OwnerFor(const Window* owner) const {
  if (wxWindow* w = WxWindowOf(owner)) return w;
  // With no known owner, the topmost modal dialog is the parent, then the frame, else none.
  if (!modal_stack_.empty()) return modal_stack_.back()->window();
  return frame_ ? frame_->window() : nullptr;
}

void WxHost::CheckLayout(const Dialog& dialog, const WxDialogPeer& peer) {
  if (!check_layout) return;
  for (const std::string& problem : LayoutProblems(*peer.window(), peer.controls())) {
    Fault("dialog \"" + dialog.GetWindowText() + "\": " + problem);
  }
}

int WxHost::RunModal(Dialog& dialog) {
  // When BeginRun refuses, no window is made and FinishRun's result is returned at once.
  if (!dialog.BeginRun(true)) return dialog.FinishRun();
  wxWindow* owner = OwnerFor(dialog.GetParent());
  auto peer = std::make_unique<WxDialogPeer>(dialog, owner);
  dialogs_[&dialog] = peer.get();
  modal_stack_.push_back(peer.get());
  // The owner is disabled only if it was enabled, so only then is it enabled again afterwards.
  bool disable_owner = owner && owner->IsEnabled();
  if (disable_owner) owner->Disable();
  peer->window()->CentreOnParent();
  peer->window()->Show();
  CheckLayout(dialog, *peer);
  if (autopilot) {
    std::function<bool(Dialog&)> pilot = autopilot;
    Dialog* d = &dialog;
    wxWindow* w = peer->window();
    // Queued to run once the loop handles events; it checks the dialog is still open and not
    // ending, saves a picture, then lets the pilot act.
    peer->window()->CallAfter([this, d, w, pilot] {
      if (!d->IsOpen() || d->EndMarked()) return;
      TakePicture(w, d->GetWindowText());
      pilot(*d);
    });
  }
  // Blocks until the dialog's end is marked.
  peer->RunLoop();
  if (disable_owner) owner->Enable();
  modal_stack_.pop_back();
  // Removed from the map and stack before the peer is destroyed, so OwnerFor never returns its
  // window.
  dialogs_.erase(&dialog);
  peer.reset();
  if (owner) owner->Raise();
  return dialog.FinishRun();
}

bool WxHost::CreateModeless(Dialog& dialog, Window* owner) {
  // The peer is made whatever BeginRun answers; it stays in modeless_ until DestroyModeless.
  dialog.BeginRun(false);
  auto peer = std::make_unique<WxDialogPeer>(dialog, OwnerFor(owner));
  CheckLayout(dialog, *peer);
  modeless_[&dialog] = std::move(peer);
  return true;
}

void WxHost::DestroyModeless(Dialog& dialog) {
  // The peer's destructor hides and destroys the window before the run is finished.
  modeless_.erase(&dialog);  // destroys the window
  dialog.FinishRun();
}

int WxHost::ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                           unsigned type) {
  long style = wxCENTRE | wxICON_NONE;
  unsigned set = type & MB_TYPEMASK;
  // Retry/Cancel borrows OK/Cancel, and Abort/Retry/Ignore borrows Yes/No/Cancel, relabelled
  // below.
  switch (set) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: style |= wxOK | wxCANCEL; break;
    case MB_YESNO: style |= wxYES_NO; break;
    case MB_YESNOCANCEL:
    case MB_ABORTRETRYIGNORE: style |= wxYES_NO | wxCANCEL; break;
    default: style |= wxOK; break;
  }
  int r = wxID_CANCEL;
  if (message_pilot) {
    // The platform's own message box cannot be answered by a script: wx's generic one stands in.
    // It wants an icon: the information one.
    wxGenericMessageDialog box(OwnerFor(owner), FromUtf8(text), FromUtf8(caption),
                               (style & ~wxICON_NONE) | wxICON_INFORMATION);
    if (set == MB_RETRYCANCEL) box.SetOKCancelLabels("&Retry", "Cancel");
    if (set == MB_ABORTRETRYIGNORE) box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    // The pilot's answer goes through WxAnswer so the switch below maps it like a real button
    // press.
    r = RunAnswered(box, "message " + (caption.empty() ? ApplicationTitle() : caption),
                    [&] { return WxAnswer(message_pilot(text, type), set); });
  } else {
    wxMessageDialog box(OwnerFor(owner), FromUtf8(text), FromUtf8(caption), style);
    if (set == MB_RETRYCANCEL) box.SetOKCancelLabels("&Retry", "Cancel");
    if (set == MB_ABORTRETRYIGNORE) box.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
    r = box.ShowModal();
  }
  switch (r) {
    // With MB_ABORTRETRYIGNORE, Retry sits on the No button, so wxID_NO gives IDRETRY.
    case wxID_OK: return set == MB_RETRYCANCEL ? IDRETRY : IDOK;
    case wxID_YES: return set == MB_ABORTRETRYIGNORE ? IDABORT : IDYES;
    case wxID_NO: return set == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO;
    case wxID_CANCEL:
      // Cancel pressed, or the box closed without an answer (Escape, its close box).
      return ClosedMessageBoxAnswer(set);
    default: return IDCANCEL;
  }
}

FileAnswer WxHost::AskFile(Window* owner, const FileRequest& request) {
  wxString wildcard;
  for (const FileFilter& f : ParseFilter(request.filter)) {
    // "*.*" means every file; here that is "*".
    std::string patterns;
    for (size_t i = 0; i < f.patterns.size(); ++i) {
      // A filter "*.txt;*.*" becomes "*.txt;*"; other characters are copied one by one.
      if (f.patterns.compare(i, 3, "*.*") == 0) {
        patterns.push_back('*');
        i += 2;
      } else {
        patterns.push_back(f.patterns[i]);
      }
    }
    if (!wildcard.empty()) wildcard += "|";
    // wx wants the form "label|patterns|label|patterns".
    wildcard += FromUtf8(f.label) + "|" + FromUtf8(patterns);
  }
  // No usable filter gives wx's default wildcard.
  if (wildcard.empty()) wildcard = wxFileSelectorDefaultWildcardStr;
  long style = request.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
  // No overwrite question of the toolkit's: FileDialog asks it for the completed name.
  if (request.open && request.multi_select) style |= wxFD_MULTIPLE;
  wxString title = request.title.empty() ? wxString(request.open ? "Open" : "Save As")
                                         : FromUtf8(request.title);
  FileAnswer answer;
  if (file_pilot) {
    // The toolkit's file dialog runs in a wx modal loop, so a script can end it.
    wxFileDialog dialog(OwnerFor(owner), title, wxGetCwd(), FromUtf8(request.file_name), wildcard, style);
    // The pilot's answer is returned as it is; the dialog only ends with OK or Cancel to match it.
    RunAnswered(dialog, ToUtf8(title), [&] {
      answer = file_pilot(request);
      return answer.ok ? wxID_OK : wxID_CANCEL;
    });
    return answer;
  }
  wxFileDialog dialog(OwnerFor(owner), title, wxGetCwd(), FromUtf8(request.file_name), wildcard,
                      style);
  if (dialog.ShowModal() != wxID_OK) return answer;
  answer.ok = true;
  // Several paths come back only for an open with multi-select; otherwise exactly one.
  if (request.open && request.multi_select) {
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& p : paths) answer.paths.push_back(ToUtf8(p));
  } else {
    answer.paths.push_back(ToUtf8(dialog.GetPath()));
  }
  return answer;
}

bool WxHost::OpenShell(const std::string& target) {
  if (shell_pilot) return shell_pilot(target);
  // wx log messages are suppressed while this object is in scope.
  wxLogNull quiet;  // the caller reports a failure in its own words
  // Anything with a scheme or a mailto: prefix goes to the browser; the rest is taken as a file
  // path.
  if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0)
    return wxLaunchDefaultBrowser(FromUtf8(target));
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(target, ec);
  // A path that cannot be made absolute is used as given.
  const std::string file = ec ? target : path.string();
#ifdef GENARIUM_HAVE_GTK3
  // wxLaunchDefaultApplication hands the file to xdg-open and answers true even when no program
  // can show it, so the user would see nothing and hear nothing. Ask the desktop for the program
  // that shows this kind of file and start that one: a missing program is then a false here.
  gboolean uncertain = FALSE;
  // The type is guessed from the name only: no data is passed.
  gchar* type = g_content_type_guess(file.c_str(), nullptr, 0, &uncertain);
  GAppInfo* viewer = type != nullptr ? g_app_info_get_default_for_type(type, FALSE) : nullptr;
  g_free(type);
  if (viewer == nullptr) return false;
  GFile* document = g_file_new_for_path(file.c_str());
  // A one-element list built on the stack, as g_app_info_launch takes a list of files.
  GList documents{document, nullptr, nullptr};
  const gboolean started = g_app_info_launch(viewer, &documents, nullptr, nullptr);
  g_object_unref(document);
  g_object_unref(viewer);
  return started != FALSE;
#else
  return wxLaunchDefaultApplication(FromUtf8(file));
#endif
}

ProfileStore& WxHost::Settings() {
  // Created on first use; Finish flushes it only if it exists.
  if (!settings_) settings_ = std::make_unique<WxProfileStore>();
  return *settings_;
}

std::time_t WxHost::Clock() { return std::time(nullptr); }

void WxHost::CreateFrame(Frame& frame) {
  frame_model_ = &frame;
  frame_ = std::make_unique<WxFramePeer>(frame);
  // Making the frame the top window gives wx a default parent.
  wxTheApp->SetTopWindow(frame_->window());
}

void WxHost::DestroyFrame(Frame& frame) {
  // A call for any frame other than the current one is ignored.
  if (frame_model_ != &frame) return;
  frame_.reset();
  frame_model_ = nullptr;
}

int WxHost::PopupMenu(Frame& frame, const MenuTemplate& menu, int x, int y) {
  if (!frame_ || menu.items.empty()) return 0;
  // The popup shows the children of the template's first item; the screen point is turned into
  // frame coordinates.
  std::unique_ptr<wxMenu> popup(WxFramePeer::BuildMenu(frame, menu.items.front().items));
  wxWindow* w = frame_->window();
  int id = w->GetPopupMenuSelectionFromUser(*popup, w->ScreenToClient(wxPoint(x, y)));
  // A dismissed menu gives wxID_NONE, answered as 0.
  return id == wxID_NONE ? 0 : FromWxId(id);
}

void WxHost::PrintView(Frame&, PrintJob job) {
  if (!frame_) return;
  wxWindow* parent = frame_->window();
  // A static, so printer settings carry from one call to the next.
  static wxPrintDialogData print_data;  // the printer settings live as long as the program
  if (print_pilot) {
    // The platform's print dialogs cannot be answered by a script: wx's generic ones stand in.
    switch (job) {
      case PrintJob::Print: {
        wxGenericPrintDialog dialog(parent, &print_data);
        RunAnswered(dialog, "Print", [&] {
          print_pilot(job);
          // The pilot only looks; the dialog always ends cancelled.
          return wxID_CANCEL;
        });
        return;
      }
      case PrintJob::Setup: {
        wxPageSetupDialogData data(print_data.GetPrintData());
        wxGenericPageSetupDialog dialog(parent, &data);
        RunAnswered(dialog, "Page Setup", [&] {
          print_pilot(job);
          return wxID_CANCEL;
        });
        return;
      }
      // Preview falls through to the real preview window, which the pilot closes again at once.
      case PrintJob::Preview: break;  // the preview window below, closed again at once
    }
  }
  switch (job) {
    case PrintJob::Print: {
      wxPrinter printer(&print_data);
      BlankPrintout page;
      // Settings are kept only when printing succeeded.
      if (printer.Print(parent, &page, true)) print_data = printer.GetPrintDialogData();
      break;
    }
    case PrintJob::Preview: {
      // One printout to show and one for printing from the preview window.
      auto* preview = new wxPrintPreview(new BlankPrintout, new BlankPrintout, &print_data);
      // A preview that cannot be set up is deleted and nothing is shown.
      if (!preview->IsOk()) {
        delete preview;
        return;
      }
      auto* window = new wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition,
                                        wxSize(700, 800));
      window->Initialize();
      window->Show();
      if (print_pilot) {
        TakePicture(window, "Print Preview");
        print_pilot(job);
        window->Close(true);
      }
      break;
    }
    case PrintJob::Setup: {
      wxPageSetupDialogData data(print_data.GetPrintData());
      wxPageSetupDialog dialog(parent, &data);
      if (dialog.ShowModal() == wxID_OK) {
        print_data.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
      }
      break;
    }
  }
}

void WxHost::TakePicture(wxWindow* window, const std::string& title) {
  if (picture_folder.empty() || window == nullptr) return;
  std::string name;
  // Letters and digits are lowercased, other runs become one hyphen, and leading and trailing
  // hyphens go; the first picture of "Print Preview" is "001-print-preview.png".
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name.push_back(static_cast<char>(std::tolower(u)));
    } else if (!name.empty() && name.back() != '-') {
      name.push_back('-');
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  char number[16];
  std::snprintf(number, sizeof number, "%03d-", ++pictures_);
  const std::string path = picture_folder + "/" + number + name + ".png";
  if (!SaveWindowPicture(*window, path)) Fault("no picture could be taken of the window \"" + title + "\"");
}

void WxHost::Picture(const Window& window, const std::string& name) { TakePicture(WxWindowOf(&window), name); }

int WxHost::RunAnswered(wxDialog& dialog, const std::string& title, const std::function<int()>& answer) {
  // Queued before ShowModal, so it runs inside the modal loop; EndModal then makes ShowModal
  // return the answer.
  dialog.CallAfter([this, &dialog, title, answer] {
    TakePicture(&dialog, title);
    dialog.EndModal(answer());
  });
  return dialog.ShowModal();
}

bool WxHost::SaveMenuPicture(int menu, const std::string& path, std::string& error) {
  if (!frame_) {
    error = "there is no main window";
    return false;
  }
  return SaveFrameWithMenuPicture(*frame_->window(), menu, path, error);
}

int WxHost::OpenWindowCount() const {
  int count = 0;
  for (wxWindow* w : wxTopLevelWindows) {
    // Counts shown top-level windows other than the main frame, skipping any wx is already
    // deleting.
    if (w->IsShown() && !w->IsBeingDeleted() && (!frame_ || w != frame_->window())) ++count;
  }
  return count;
}

void WxHost::PostQuit(int code) {
  exit_code_ = code;
  // Checked because the app object may not exist yet.
  if (wxTheApp) wxTheApp->ExitMainLoop();
}

void WxHost::Fault(const std::string& what) {
  // Faults are only written to standard error; the program goes on.
  std::fprintf(stderr, "Genarium: program fault: %s\n", what.c_str());
}

}  // namespace ui::wx
