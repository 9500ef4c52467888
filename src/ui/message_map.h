#pragma once
// One table per class that binds a control id (or a range of command ids) and a
// notification to a member function. Declared once as a function-local static:
//   const MessageMap& CPersonsDlg::Messages() const {
//     static const MessageMap map{{IDC_ADD, Notify::Click, &CPersonsDlg::OnAdd},
//                                 {IDC_PERSONS, Notify::DoubleClick, &CPersonsDlg::OnEdit}};
//     return map;
//   }

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/ids.h"

namespace ui {

class CommandTarget;

struct MessageEntry {
  int first = 0;
  int last = 0;
  Notify code = Notify::Click;
  std::function<void(CommandTarget&, int id)> call;

  template <class D>
  MessageEntry(int id, Notify n, void (D::*fn)())
      : first(id), last(id), code(n), call([fn](CommandTarget& t, int) {
          (static_cast<D&>(t).*fn)();
        }) {
    static_assert(std::is_base_of_v<CommandTarget, D>);
  }

  // A range of command ids sharing one handler that is told which id came.
  template <class D>
  MessageEntry(int first_id, int last_id, Notify n, void (D::*fn)(int))
      : first(first_id), last(last_id), code(n), call([fn](CommandTarget& t, int id) {
          (static_cast<D&>(t).*fn)(id);
        }) {
    static_assert(std::is_base_of_v<CommandTarget, D>);
  }
};

class MessageMap {
 public:
  MessageMap() = default;
  MessageMap(std::initializer_list<MessageEntry> entries) : entries_(entries) {}
  // A map put together at run time (commands that join as their windows are built).
  explicit MessageMap(std::vector<MessageEntry> entries) : entries_(std::move(entries)) {}
  // The first entry for (id, code), or null.
  const MessageEntry* Find(int id, Notify code) const;

 private:
  std::vector<MessageEntry> entries_;
};

// Anything with a message map: windows, and the application object for menu commands.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual const MessageMap& Messages() const;  // empty unless overridden
  // Runs the handler for (id, code); false when the map has none.
  bool Dispatch(int id, Notify code);
  bool Handles(int id, Notify code) const { return Messages().Find(id, code) != nullptr; }
};

}  // namespace ui
