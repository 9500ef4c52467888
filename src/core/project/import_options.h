#pragma once
// Option records the application owns and hands to the importers and dialogs, which only read them.

// How the new-allele question proposes a frequency.
struct ImportOptions {
    int preselect = 1;       // proposal selected at the start: 0 none, 1 "5/N", 2 "1/N", 3 "Scale"
    int proposal_count = 3;  // number of proposals offered (1..3)
};

// Mutation settings given to new allele systems (General DNA data window, database importer).
struct DefaultMutationSettings {
    int model_count = 5;     // number of mutation models offered
    int male_model = 1;
    int female_model = 1;
    int unused = 0;
    double male_rate = 0.0;
    double female_rate = 0.0;
    double male_second_rate = 1e-6;
    double female_second_rate = 1e-6;
    double range = 0.1;      // both sexes
};
