#pragma once
// A window that lists persons with a summary of their DNA (the case DNA window). The DNA entry
// dialogs refill their opener's list through it after each change they mirror into the case
// engine, so the opener's rows stay true while the entry dialog is still open.

class PersonListOwner {
 public:
  virtual ~PersonListOwner() = default;
  virtual void FillPersonList() = 0;
  // After a change to the DNA of person `position` (1-based) alone: its row is brought up to date,
  // so that an edit costs the same in a case of any size. An owner that lists its persons
  // otherwise refills.
  virtual void RefreshPerson(int position) {
    (void)position;
    FillPersonList();
  }
};
