#pragma once
// CalculationParameters: the case-wide computation settings, and the holder through which the
// project, the application and the dialogs share the one record.

#include <memory>

struct CalculationParameters {
    double theta = 0.0;             // Fst ("Kinship") of the active database
    double promiscuity = 0.0;
    double generation_parameter = 5.0;
    int max_generations = 3;        // -1: no limit
    double inbreeding = 0.0;
    bool use_case_dna = true;       // "Use Case-specific DNA data"
    double typing_error = 0.0;      // direct comparisons
    double dropout = 0.0;
    double drop_in = 0.0;
    double theta_d12_vwa = 0.5;     // "Theta (D12S391 and vWA)"
    int extra_females = 0;
    int extra_males = 0;
    int display_likelihood = 1;     // "Ln likelihood" (pedigrees) / "Systems used" (DVI lists)
    int display_prior = 1;
    int display_posterior = 1;
    int display_lr = 1;
    int show_median = 1;            // statistics columns of the simulation results
    int show_mean = 1;
    int show_max = 0;
    int show_min = 0;
    int show_5 = 1;
    int show_1 = 0;
    int show_99 = 0;
    int show_95 = 1;
    int show_stdev = 1;
};

// The direct-match settings of File > Advanced that every new project, and so every project read
// from a file, starts with: a project file has no place for them, and "config.ini" no key.
struct DirectMatchDefaults {
    static constexpr double kTypingError = 0.001;
    static constexpr double kDropout = 0.1;
    static constexpr double kDropIn = 0.01;
};

// Holds the project's one CalculationParameters record; the project owns the holder and the record.
class CalculationParametersHolder {
public:
    CalculationParameters* Get() const { return record_.get(); }
    CalculationParameters* operator->() const { return record_.get(); }
    void Replace(std::unique_ptr<CalculationParameters> record) { record_ = std::move(record); }

private:
    std::unique_ptr<CalculationParameters> record_;
};

// Puts a new record into the holder: the four given values, the defaults for the rest.
void NewCalculationParameters(double generation_parameter, double inbreeding, double promiscuity,
                              double theta, CalculationParametersHolder& holder);

// Overwrites the settings that "config.ini" carries (creating the record first when the holder
// has none); one extra-person count goes to both extra females and extra males, use case DNA
// becomes 1 and the D12S391/vWA theta 0.5. The simulation switches are left as they are.
void SetCalculationParameters(int display_prior, int display_posterior, int display_lr,
                              int display_likelihood, double generation_parameter,
                              int max_generations, double inbreeding, double promiscuity,
                              double theta, double typing_error, double dropout, double drop_in,
                              CalculationParametersHolder& holder, int extra_persons);
