#pragma once
// The settings a DVI search runs with, read from the project; the search and the stamps of its
// records both take them.

class ProjectData;

struct DviSearchSettings {
    double limit = 1.0;           // least LR of a listed record
    int case_size = 0;            // N
    bool quick = true;            // screen each hypothesis in the mutation-free engine first
    int allowed_mismatches = 5;   // excluding systems a quick-searched hypothesis may have
    // Of the pedigree prior parameters only the generation parameter is read, to refuse a
    // negative one: the search weighs hypotheses by its own priors, not the engine's.
    double generation = 5.0;
    double theta = 0.0;
};

// The project's settings: its limit, quick-search switch and mismatches, its generation
// parameter and theta, and N (the number of unidentified persons while "use list" is set).
DviSearchSettings ReadDviSearchSettings(const ProjectData& project);
