#pragma once
// A window that lists persons with a summary of their DNA (the case DNA window). The DNA entry
// dialogs refill their opener's list through it after each change they mirror into the case
// engine, so the opener's rows stay true while the entry dialog is still open.

class PersonListOwner {
 public:
  virtual ~PersonListOwner() = default;
  virtual void FillPersonList() = 0;
};
