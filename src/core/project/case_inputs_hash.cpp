#include "core/project/case_inputs_hash.h"

#include "core/project/data_hash.h"
#include "core/project/project_data.h"

namespace {

// The parameters Calculate reads: the prior parameters and the maximum generations, theta, the
// "Use Case-specific DNA data" switch, and the observation errors that the identity (direct) links
// of a pedigree weigh a pair with. Not read: the D12S391/vWA theta (no computation reads it), the
// extra-person counts (only proposed to Generate) and what the windows show.
void HashParameters(DataHasher& hasher, const CalculationParameters& p) {
    [[maybe_unused]] const auto& [theta, promiscuity, generation_parameter, max_generations, inbreeding, use_case_dna,
                                  typing_error, dropout, drop_in, theta_d12_vwa, extra_females, extra_males,
                                  display_likelihood, display_prior, display_posterior, display_lr, show_median,
                                  show_mean, show_max, show_min, show_5, show_1, show_99, show_95, show_stdev] = p;
    for (double v : {theta, promiscuity, generation_parameter, inbreeding, typing_error, dropout, drop_in})
        hasher.Double(v);
    hasher.Int(max_generations);
    hasher.Int(use_case_dna ? 1 : 0);
}

// A case pedigree as Calculate reads it: its extra persons, its links (identity links included)
// and its relationship ("Direct-match" counts its low markers).
void HashCasePedigree(DataHasher& hasher, const PedigreeRecord& pedigree) {
    // The name only labels the results; the engine position follows the list; the rest holds
    // results (of this case, a search or a simulation), not inputs. The reference flag is one of
    // the results: Scale moves it and rescales the LRs with it.
    [[maybe_unused]] const auto& [name, profile_position, candidate_position, match_name, hypothesis_name,
                                  relationship, direct_match_count, family_position, unidentified_position,
                                  template_position, confirmed_template, quick_scan_match, extra_males, extra_females,
                                  ln_likelihood, prior, prior_set, posterior, lr, ln_lr, system_likelihoods,
                                  system_lrs, reference_likelihoods, direct_factors, ln_other_posterior,
                                  excluding_systems, used_systems, relations, match_sex, extra_male_persons,
                                  extra_female_persons, simulation, index, systems_used, system_count, reference,
                                  data_stamp] = pedigree;
    hasher.Text(relationship);
    hasher.Int(extra_females);
    hasher.Int(extra_males);
    HashRelations(hasher, relations);
}

// The computation under dropout runs only for a case with a person marked for dropout: then the
// logistic switch counts, with its two parameters while it is on, and the sweep's step, with its
// range while there is a sweep. Without a marked person none of them can change a result.
void HashDropoutModel(DataHasher& hasher, const ProjectData& project) {
    bool marked = false;
    for (const PersonRecord& person : project.persons) marked = marked || person.consider_dropout;
    if (!marked) {
        hasher.Int(-1);
        return;
    }
    hasher.Int(project.logistic_dropout ? 1 : 0);
    if (project.logistic_dropout) {
        hasher.Double(project.beta0);
        hasher.Double(project.beta1);
    }
    hasher.Double(project.dropout_step);
    if (project.dropout_step != -1.0) {
        hasher.Double(project.dropout_lower);
        hasher.Double(project.dropout_higher);
    }
}

}  // namespace

CaseResultsStamp StampCaseResults(const ProjectData& project) {
    DataHasher inputs;
    inputs.Int(static_cast<long long>(HashActiveDatabase(project, SystemInclusion::kLeftOut)));
    const FrequencyDatabase* database = project.GetActiveDatabase();
    inputs.Int(database != nullptr ? project.active_database : 0);
    inputs.Text(database != nullptr ? database->name : std::string());
    if (const CalculationParameters* parameters = project.GetParameters()) HashParameters(inputs, *parameters);
    inputs.Int(project.persons.GetCount());
    for (const PersonRecord& person : project.persons) HashPerson(inputs, person, PersonDatabase::kLeftOut);
    HashRelations(inputs, project.known_relations);
    inputs.Int(project.pedigrees.GetCount());
    for (const PedigreeRecord& pedigree : project.pedigrees) HashCasePedigree(inputs, pedigree);
    HashDropoutModel(inputs, project);

    DataHasher inclusion;
    if (const ItemList<AlleleSystem>* systems = project.GetActiveSystems()) {
        inclusion.Int(systems->GetCount());
        for (const AlleleSystem& system : *systems) inclusion.Int(system.included ? 1 : 0);
    }
    return CaseResultsStamp{inputs.h, inclusion.h};
}
