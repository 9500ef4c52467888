#pragma once
// The case as a script for the R package that "library(Genarium)" loads: the persons and their
// sexes, each pedigree as a GenariumPedigree call (with an optional plot), each allele system of
// the active database as a GenariumLocus call, the case DNA as a data frame, and the call that
// computes the posteriors in R. Every name is written so that R reads back exactly its bytes, and
// every line so that R reads it whole (r_script_text.h); a comment names the systems that the
// program's own LR left out, as R computes with every system written.

#include <string>

class ProjectData;

// Which parts the script holds (the check boxes of the export dialog).
struct RScriptOptions {
    bool persons = false;
    bool pedigrees = false;
    bool plot = false;
    bool database = false;
    bool case_dna = false;
    bool results = false;
};

struct RScript {
    std::string text;
    // False when a pedigree with extra (unnamed) persons stopped the script: the R package cannot
    // take them, and the text then ends before that pedigree.
    bool complete = true;
    // Not empty when the script cannot be written at all (a user mutation matrix that does not fit
    // its allele system, a name holding NUL, which no R text can hold); the text is then empty.
    std::string error;
};

RScript ComposeRScript(const ProjectData& project, const RScriptOptions& options);
