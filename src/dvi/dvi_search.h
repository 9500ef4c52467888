#pragma once
// The DVI search: every unidentified person tried in the missing person's place of every template
// pedigree of every reference family, against that same template with the missing person untyped.
// A family's templates are alternatives: each is weighed against itself, so its LRs never depend
// on the family's other templates, and the family's gathered "Reference pedigree" is never built.
//
// A pedigree holds exactly the persons of its template: the family's members and the template's
// extra persons, and in the missing person's place either the missing person, untyped, or u. For a
// hypothesis the engines hold the members and the unidentified person u (with the sex the template
// asks of the missing person). Pedigree 0 is the template's reference: the template with the
// missing person untyped, held as an extra person of that pedigree alone, and u an unrelated
// founder (without theta u's own probability is a factor of its own, see the search's workers).
// Pedigree 1 is the template with u where the missing person was, and no missing person beside it. A system counts where u and at least one
// member are typed; there its LR is Lhyp / Lref, elsewhere 1.
//
// Direct references (a member that is a sample of the missing person itself) are not entered as
// relations: the hypothesis carries the direct-match factor of u against that member, and in the
// template's reference the member stands in the missing person's place (the missing person is then
// held by neither pedigree), so the relatives' evidence is counted once. Direct relations between
// two members say nothing about u and are left out.
//
// Priors: N victims, n unidentified persons, T tested templates in a family: no match weighs
// (N + 1 - n) / (N + 1), each hypothesis 1 / ((N + 1) T). With L_t the family's likelihood under
// template t's reference (u left out), a record's posterior is
// (LR L_t / T) / ((N + 1 - n) sum of L_t / T + sum of LR L_t / T) over every hypothesis of the
// family; where every template gives the family's data one likelihood this is
// (LR / T) / (N + 1 - n + sum of LR / T). The match limit only decides which records are listed
// afterwards.
//
// A template that relates no one to the missing person, or that the engine cannot build (the one
// template rule of core/project/template_rule.h, which the edits and the project file's reader also
// ask), is passed by with a word in the problems: it weighs nothing, and the family's other templates
// get the LRs and posteriors they have without it. A confirmed template is passed by without a word.
//
// Hypotheses are independent: they run on the worker pool, one engine pair per worker, and the
// records are put together in loop order, so every thread count gives the same list.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "dvi/dvi_search_settings.h"

// Empty when a search with these settings can run; else why not.
std::string CheckDviSearch(const ProjectData& project, const DviSearchSettings& settings);

// Shared between a running search and whoever watches it.
struct DviSearchControl {
    // Called on the thread that runs DviSearch, every few milliseconds while the workers compute,
    // with the hypotheses done so far; true stops the search (as cancel does).
    std::function<bool(long long done)> poll;
    std::atomic<long long> hypotheses_done{0};
    std::atomic<bool> cancel{false};
};

struct DviSearchOutcome {
    std::vector<std::unique_ptr<PedigreeRecord>> records;  // listed records, in loop order
    std::vector<std::string> problems;                     // what could not be computed, and why
    bool cancelled = false;
    // Set when the search stopped on a failure (no memory, a failure in a worker): no records,
    // and the message for the user; the caller keeps its list.
    std::string failure;
};

// Number of hypotheses the search will try (templates tested x unidentified persons, summed).
long long CountDviHypotheses(const ProjectData& project);

// The search over every family, on a worker pool of `threads` threads (<= 0: one per processor);
// the calling thread watches through `control`. The project is only read.
DviSearchOutcome DviSearch(const ProjectData& project, const DviSearchSettings& settings, int threads,
                           DviSearchControl* control = nullptr);

// 0 (female) or 1 (male): the sex the missing person must have in pedigree `pedigree` (1-based) of
// family `family` (1-based), from the first co-parent of one of its children (a member or an
// extra person of that pedigree); 0 without one.
int MissingPersonSex(const ProjectData& project, int pedigree, int family);

// Systems of the active database typed in u and in at least one member of the family.
int CountOverlappingSystems(const ProjectData& project, int family, int unidentified);

// Product over the systems of the direct-match likelihood of two typings over the unrelated one;
// `factors` receives the per-system values (multiplied into entries already there).
double DirectReferenceFactor(const ProjectData& project, const ItemList<DnaObservation>* a,
                             const ItemList<DnaObservation>* b, std::vector<double>& factors);

// Empty when the project holds what any DVI search compares: an allele system in the active
// database, an unidentified person and a reference family. Otherwise what is missing and where
// to add it, ending in "Nothing was searched."
std::string MissingDviDataText(const ProjectData& project);

// Empty when the search has a hypothesis to test (MissingDviDataText empty and some family with
// a template pedigree to search, CountDviHypotheses above 0); otherwise why nothing is searched.
std::string NothingToSearchText(const ProjectData& project);

// Before a search: the unidentified persons typed at no allele system of the active database
// and the families with no member typed at one, whose hypotheses can only have LR 1 and still
// weigh in every posterior. Empty when there are none; else a text naming them for the user.
std::string UninformativeSearchText(const ProjectData& project);

