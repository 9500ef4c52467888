#include "ui/window.h"

#include "ui/services.h"

namespace ui {

void Window::SetWindowText(const std::string& title) {
  title_ = title;
  if (peer_) peer_->TitleChanged();
}

int Window::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  return ui::MessageBox(text, caption, type, this);
}

}  // namespace ui
