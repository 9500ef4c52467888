#pragma once
// Between the project object and a project file's content: what the writer takes from a project, and
// how the reader's content becomes records of a project and entries of its two engines.

#include <string>
#include <vector>

#include "core/project/item_list.h"
#include "core/project/person_record.h"
#include "core/project/user_messages.h"
#include "io/project_file/project_file_content.h"
#include "io/project_file/project_file_writer_text.h"

class ProjectData;

namespace project_file {

// The project's settings that the file holds, into `content`: the version, the mode, the notes, theta,
// the logistic dropout switch and the DVI prior settings (use the list, the case size). Which of them
// a file written in the project's mode really gives back is for the writer and the reader to say.
void TakeSettings(const ProjectData& project, Content& content);

// The persons the file's person block holds: the unidentified persons in DVI mode, else the case
// persons.
const ItemList<PersonRecord>& PersonBlock(const ProjectData& project);

// Everything of the project that the file holds; without the familial-search database when
// `familial_database` is false (the writer then takes it from FamilialDatabaseSource).
Content ContentFromProject(const ProjectData& project, bool familial_database = true);

// The project's familial-search database for the writer, walked record by record: each profile is
// converted as ContentFromProject converts it, one at a time, instead of the whole database being
// copied. Valid while the project is.
ProfileSource FamilialDatabaseSource(const ProjectData& project);

struct ApplyResult {
    int code = 1;         // 1 applied; -1 an engine refused something (message says what)
    std::string message;
    std::vector<std::string> refusals;  // not strict: what was refused and left out, one line each
};

// Appends the content to the project's lists and registers what it added in the engines: the systems
// of the case part's database in both engines when that database becomes the active one (see
// KeepsActiveDatabase), the person block's persons with their genotypes, the pedigrees and the known
// relations in the case engine (offset by what the project held before). Enters the file's settings
// first (ApplyFileSettings). Strict: stops at
// the first engine refusal (used on a fresh staging project, so that a file the engines refuse
// changes nothing). Otherwise an engine refusal skips what was refused, keeps records and engine
// aligned and is listed in the refusals (so is a pedigree that the known relations exclude). Persons,
// genotypes, pedigrees and relations enter through the case edits: a relation the project already
// holds is merged, two typings of one system keep the later one.
// Messages and questions of the database switches go through `user`. A refusal names `file_name` and the
// line the content gives for what was refused.
ApplyResult ApplyContent(const Content& content, ProjectData& project, bool strict, const UserMessages& user = {},
                         const std::string& file_name = {});

// The settings a file's content gives, entered in the project as reading enters them: the mode, the
// notes, theta (unless `keep_active`: then the project's active database keeps its own), the
// logistic dropout switch when the file marked it, and the DVI prior settings when the file held them.
void ApplyFileSettings(const Content& content, ProjectData& project, bool keep_active);

// True when reading into `project` keeps its active database active: it has one with allele systems.
// Then the file's databases join the list without touching the engines, which go on mirroring the
// active database, and the file's typings must first be carried over to it (CarryContentOver).
// Otherwise the file's case-part database becomes the active one and enters both engines (an empty
// active database is switched away from, carrying the project's case along).
bool KeepsActiveDatabase(const ProjectData& project);

// Carries the content's typings over by system and allele name to the project's active database,
// through a database switch of `staging`, the fresh project that ApplyContent filled with the same
// content. The typings of every person list but the familial-search database go back into the
// content; the familial-search database's records stay in `staging`, carried over, for
// TakeFamilialDatabase (a large database is not copied back and built again). Alleles that the user adds in the new-allele question are added to the active
// database, and the project's own typings are remapped to their new positions. Code -1 when the switch
// was refused (it showed its message; message empty); the project is then unchanged.
ApplyResult CarryContentOver(Content& content, ProjectData& staging, ProjectData& project, const UserMessages& user);

// Appends records of the familial-search database's profiles to the project's, as ApplyContent does
// for a content's, giving back the profiles' memory block by block as their records are made, so
// that a large database is never held twice over; `profiles` is left empty. Failed (with the message)
// at the first profile whose typings a record cannot hold; the records made before stay.
ApplyResult AddFamilialDatabase(PackedProfiles& profiles, ProjectData& project);

// Appends the familial-search database records of `staging` (as ApplyContent built them, carried over
// when the active database is kept) to the project's, moving them: the reader empties the content's
// familial-search database once the staging project holds its records.
void TakeFamilialDatabase(ProjectData& staging, ProjectData& project);

}  // namespace project_file
