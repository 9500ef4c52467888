/*
 * Fills the project's one CalculationParameters record through its holder.
 * NewCalculationParameters always replaces the record with a fresh one that holds four given
 * values and defaults for the rest, so earlier settings are lost. SetCalculationParameters edits
 * the existing record in place, making one only when the holder is empty, and leaves the
 * simulation display switches as they were.
 */
#include "core/project/calculation_parameters.h"

void NewCalculationParameters(double generation_parameter, double inbreeding, double promiscuity,
                              double theta, CalculationParametersHolder& holder) {
    auto record = std::make_unique<CalculationParameters>();
    record->generation_parameter = generation_parameter;
    record->inbreeding = inbreeding;
    record->promiscuity = promiscuity;
    record->theta = theta;
    // Replace destroys the previous record, so any pointer taken earlier from holder.Get() dangles
    // after this call.
    holder.Replace(std::move(record));
}

void SetCalculationParameters(int display_prior, int display_posterior, int display_lr,
                              int display_likelihood, double generation_parameter,
                              int max_generations, double inbreeding, double promiscuity,
                              double theta, double typing_error, double dropout, double drop_in,
                              CalculationParametersHolder& holder, int extra_persons) {
    // A record made here gets the defaults of a new record for the fields not set below.
    if (holder.Get() == nullptr) holder.Replace(std::make_unique<CalculationParameters>());
    CalculationParameters& p = *holder.Get();
    p.display_prior = display_prior;
    p.display_posterior = display_posterior;
    p.display_lr = display_lr;
    p.display_likelihood = display_likelihood;
    p.generation_parameter = generation_parameter;
    p.max_generations = max_generations;
    p.inbreeding = inbreeding;
    p.promiscuity = promiscuity;
    p.theta = theta;
    p.typing_error = typing_error;
    p.dropout = dropout;
    p.drop_in = drop_in;
    // One count sets both sexes: an extra_persons of 2 gives two extra females and two extra
    // males.
    p.extra_females = extra_persons;
    p.extra_males = extra_persons;
    p.use_case_dna = true;
    p.theta_d12_vwa = 0.5;
}
