#pragma once
// Edit functions of the case: the one door through which a change reaches both the case engine
// and the project's lists. Each converts list positions to engine positions, asks the engine
// first, and changes the lists and marks the results stale only when the engine agreed.
// Every function returns the engine's code (0 success; see core/engine/engine_code.h), or 1
// for a position that names nothing.
//
// Positions: persons, systems, alleles, pedigrees and known relations by their 1-based list
// positions; relation ends inside a pedigree by engine person positions (0-based: named persons
// first, then the pedigree's extra females, then its extra males).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/pedigree_generation.h"

class ProjectData;
struct PersonRecord;

// Appends a case person. sex: 1 male, 0 female.
// Every pedigree's extra persons follow the named ones, so their engine positions grow by one; the
// relation ends of the pedigree records move with them, as the engine's pedigrees do, so that every
// pedigree keeps its relations on the same persons.
int AddCasePerson(ProjectData& project, const std::string& name, int sex, int year_of_birth, bool is_child);
// The same for a whole record (an imported person with its typings, category, mixture and dropout
// flags): it enters the engine with its sex (1 male, 0 female), year of birth and is-child flag and is
// appended with its engine index and the active database set; its typings are the caller's to enter.
// On a refusal the record is destroyed and nothing changed.
int AddCasePerson(ProjectData& project, std::unique_ptr<PersonRecord> person);
// Removes case person n with its typings and every relation that involves it; later persons
// move down by one in the engine and in every relation (direct flags kept).
int RemoveCasePerson(ProjectData& project, int n);

// Adds the known relation parent -> child (1-based person positions). The engine deletes the
// pedigrees that cannot hold it; their records are deleted too and the later ones renumbered.
// Every remaining record loses its own copy of the relation (or of its reverse). A relation the
// known relations already hold gives code 3 and changes nothing. `removed`, when given, receives the
// names of the deleted pedigrees in list order.
int AddKnownRelation(ProjectData& project, int parent_pos, int child_pos,
                     std::vector<std::string>* removed = nullptr);
// The names, in list order, of the pedigrees that adding the known relation parent -> child would
// delete; the project and its engine are left as they are (the question is put to a trial engine
// holding the same persons and relations). Returns the engine's code for the relation itself.
int PedigreesContradictingRelation(const ProjectData& project, int parent_pos, int child_pos,
                                   std::vector<std::string>& names);
// Removes known relation k (1-based position in the known relations).
int RemoveKnownRelation(ProjectData& project, int k);

// Sets person n's genotype at system s to alleles a1, a2 (1-based positions in the active
// database), replacing an earlier typing of that system.
int SetCaseGenotype(ProjectData& project, int n, int s, int a1, int a2);
// Removes person n's typing at system s (code 0 also when there was none).
int RemoveCaseGenotype(ProjectData& project, int n, int s);

// Appends a pedigree with the given extra persons and exactly the known relations.
int AddCasePedigree(ProjectData& project, const std::string& name, int extra_females, int extra_males);
// Removes pedigree k; the later records' engine indices move down by one.
int RemoveCasePedigree(ProjectData& project, int k);
// Removes the pedigrees at the given record positions (1-based, any order; positions out of range or
// given twice count once) with their engine pedigrees, in one pass over the list however many go;
// the others keep their order and take their new engine indices. Returns the number removed.
int RemoveCasePedigrees(ProjectData& project, const std::vector<int>& positions);
// Generates every admissible pedigree with up to the given extra persons that the set does not
// hold yet (into a copy of the engine's set: see pedigree_generation.h) and appends one record per
// new pedigree, named "Ped " followed by its number, listing the links that the known relations
// do not give parent by parent, each parent's children in order. The new pedigrees must fit in
// PedigreeMemoryBudget beside the project's own, each weighed held and while its file is read again;
// else nothing is added (kTooLarge). progress: called now and then with the candidates met and the
// pedigrees found; false stops the run and adds nothing (kCancelled). A negative count adds nothing
// (kRefused). Unlike the other edits it returns the run's outcome, not an engine code.
GenerationResult GenerateCasePedigrees(ProjectData& project, int extra_females, int extra_males,
                                       const std::function<bool(long candidates, int found)>& progress = {});

// Adds parent -> child to pedigree k. A direct (identity) link stays in the record only. A link
// that the record or the known relations already hold gives code 3 and changes nothing.
int AddPedigreeRelation(ProjectData& project, int k, int parent, int child, bool direct);
// Removes relation r (1-based position in the record's relations) of pedigree k.
int RemovePedigreeRelation(ProjectData& project, int k, int r);
