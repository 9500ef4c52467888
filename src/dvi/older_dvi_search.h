#pragma once
// The older DVI wizard's search: each unidentified person in turn takes the place of the missing
// person (-1) of every template pedigree, against the one reference pedigree of the reference
// persons, in the project's second engine. The results go to the project's older DVI results: the
// "Reference Pedigree" record first, then one record per hypothesis (by template, then by
// unidentified person) with prior, LR, posterior and the systems used.
//
// A system is evidence wherever the unidentified person and at least one reference person are typed
// at it: its LR is the hypothesis likelihood over the reference likelihood there, whatever their
// size; elsewhere it is left out (LR 1). A reference likelihood of 0 at such a system is never
// divided by: no record is made and the user is told. A hypothesis whose pedigree the engine does
// not take whole gets no record (told per template). Templates are hypotheses of their own; a
// template holding a direct match is left out (this search has no direct-match term) and told. With U unidentified persons and T
// templates searched, the reference record's prior is 1/(U+1) and each hypothesis's 1/((U+1)T),
// so the priors add up to one.

#include <functional>
#include <string>
#include <vector>

class ProjectData;
struct CalculationParameters;

// What the search tells its window: status texts, one step per hypothesis, and whether the user
// asked to stop. Every member may be empty.
struct OlderSearchProgress {
    std::function<void(int maximum)> start;
    std::function<void(const std::string&)> status;
    std::function<void()> step;
    std::function<bool()> cancelled;
};

enum class OlderSearchEnd {
    Done,          // every hypothesis computed, posteriors set
    NothingToDo,   // no allele system in the engine or no unidentified person: no records
    DnaRefused,    // an unidentified person's typing was refused: records so far, no posteriors
    Cancelled,     // the user stopped: no records
};

// Empties the older DVI results, enters the reference persons, the reference pedigree and each
// hypothesis into the project's second engine and fills the results. Messages for the user are
// appended to `messages` (the window shows them).
OlderSearchEnd RunOlderDviSearch(ProjectData& project, const CalculationParameters& parameters,
                                 const OlderSearchProgress& progress, std::vector<std::string>& messages);

// The posteriors of the records (the reference record first), from their priors and LRs.
void SetOlderPosteriors(ProjectData& project);
