#include "ui/message_map.h"

namespace ui {

const MessageEntry* MessageMap::Find(int id, Notify code) const {
  for (const MessageEntry& e : entries_) {
    if (e.code == code && id >= e.first && id <= e.last) return &e;
  }
  return nullptr;
}

const MessageMap& CommandTarget::Messages() const {
  static const MessageMap empty;
  return empty;
}

bool CommandTarget::Dispatch(int id, Notify code) {
  const MessageEntry* e = Messages().Find(id, code);
  if (!e) return false;
  e->call(*this, id);
  return true;
}

}  // namespace ui
