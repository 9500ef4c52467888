#pragma once
// A top-level window of the program (dialog or main frame): a title, an owner, a peer that
// mirrors it in the backend, and a message map.

#include <string>

#include "ui/ids.h"
#include "ui/message_map.h"

namespace ui {

// A backend's top-level window.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual void TitleChanged() = 0;
  virtual void ShowChanged() = 0;
  virtual void Moved() = 0;
  virtual void Repaint() = 0;     // paint now, taking no user input
  virtual void EndMarked() = 0;   // a modal run may end (its handler has returned)
  // Handles the user input waiting for this window alone (a long loop's Cancel button); the
  // program's other windows take none meanwhile.
  virtual void TakeInput() {}
};

class Window : public CommandTarget {
 public:
  explicit Window(Window* parent = nullptr) : parent_(parent) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetWindowText(const std::string& title);
  const std::string& GetWindowText() const { return title_; }
  Window* GetParent() const { return parent_; }
  void SetParent(Window* parent) { parent_ = parent; }
  bool IsWindowVisible() const { return visible_; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }

  // A message box owned by this window; an empty caption shows the application title.
  int MessageBox(const std::string& text, const std::string& caption = {},
                 unsigned type = MB_OK);

  // For backends.
  void SetPeer(WindowPeer* peer) { peer_ = peer; }
  WindowPeer* GetPeer() const { return peer_; }

 protected:
  std::string title_;
  Window* parent_ = nullptr;
  WindowPeer* peer_ = nullptr;
  bool visible_ = false;
  int x_ = -1, y_ = -1;  // screen position when moved; -1: the backend places it
};

}  // namespace ui
