#pragma once
// What the familial-searching pages share about the persons they list: the "DNA data" text of a
// person, the width of that column, and DNA entry that reaches the
// stored typings of a packed person.

#include <memory>
#include <string>

#include "core/project/item_list.h"

class ProjectData;
struct FrequencyDatabase;
struct PersonRecord;
namespace ui {
class Window;
}

// The person's typings read against the systems of its own frequency database (position 0 read
// as 1): per typing "system: a1,a2; " with further mixture alleles as ",a". A missing first
// allele is written `missing_first` ("0, " on the database page, "0," elsewhere), a missing
// later allele "0". Packed persons are read from their packed entries. Empty without typings.
std::string FamilialDnaSummary(const ProjectData& project, const PersonRecord& person, const char* missing_first);

// The "DNA data" column width for the largest number of typings of a listed person: 189 up to
// four typings, 80 per typing above that.
int FamilialDnaColumnWidth(int most_typings);

// The number of typings the person holds (packed entries for a packed person).
int TypingCount(const PersonRecord& person);

// The DNA entry dialog (mixture entry per `mixture_entry`, the person's own database supplying
// the systems) for person `position` (1-based) of the list. A packed person is unpacked for the
// run so that the edits reach its stored typings; with `repack` it is packed again afterwards,
// else it stays unpacked. Returns the dialog's end code, -1 when the position names nobody.
int EditPersonDna(ItemList<PersonRecord>& persons, int position, ItemList<FrequencyDatabase>* databases,
                  int mixture_entry, bool repack, ui::Window* parent);
