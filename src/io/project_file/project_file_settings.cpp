#include "io/project_file/project_file_settings.h"

#include <cstddef>

#include "core/project/calculation_parameters.h"
#include "core/project/decimal_text.h"
#include "core/project/message_name.h"
#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_number.h"
#include "io/project_file/project_file_parser.h"
#include "io/project_file/project_file_writer_text.h"
#include "resources/case_templates.h"
#include "resources/dvi_results_templates.h"
#include "resources/dvi_wizard_templates.h"
#include "resources/familial_templates.h"
#include "resources/pedigree_templates.h"
#include "resources/search_templates.h"
#include "resources/simulation_templates.h"
#include "ui/templates.h"

namespace {

// ---- The words of the windows ----

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

// A control's caption as its window shows it: a button's, a box's, a frame's or a label's own; for
// a field or a list, the caption of the label or frame that stands before it.
std::string Label(const ui::DialogTemplate& window, int id) {
    const ui::ControlTemplate* caption = nullptr;
    for (const ui::ControlTemplate& c : window.controls) {
        if (c.id == id) {
            const bool field = c.kind == ui::ControlKind::Edit || c.kind == ui::ControlKind::ComboBox ||
                               c.kind == ui::ControlKind::ListView;
            if (!field) return OneLine(c.text);
            return caption != nullptr ? OneLine(caption->text) : std::string();
        }
        if (c.kind == ui::ControlKind::Static || c.kind == ui::ControlKind::GroupBox) caption = &c;
    }
    return {};
}

// "Simulation's", "Set Parameters'".
std::string Possessive(const std::string& name) {
    return name + (!name.empty() && name.back() == 's' ? "'" : "'s");
}

std::string Of(const ui::DialogTemplate& window) { return Possessive(window.title); }

// File > Advanced is the one window of these that the menu opens.
std::string OfAdvanced() { return Possessive("File > " + res::AdvancedTemplate().title); }
std::string AdvancedLabel(int id) { return Label(res::AdvancedTemplate(), id); }

std::string LowerFirst(std::string text) {
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
}

// ---- Values as the list shows them ----

// Values shown exactly, so that two values differ in the list exactly when they differ.
std::string Exact(double value) { return ExactNumberText(value); }

std::string Ticked(bool on) { return on ? "ticked" : "unticked"; }

const CalculationParameters& Parameters(const ProjectData& project) {
    static const CalculationParameters none;
    const CalculationParameters* p = project.GetParameters();
    return p != nullptr ? *p : none;
}

// Entries of a list, the first ten of a long one; "none" for none.
std::string Entries(const std::vector<std::string>& entries) {
    constexpr std::size_t kShown = 10;
    if (entries.empty()) return "none";
    std::string text;
    for (std::size_t i = 0; i < entries.size() && i < kShown; ++i) text += (i > 0 ? ", " : "") + entries[i];
    if (entries.size() > kShown) text += " and " + std::to_string(entries.size() - kShown) + " more";
    return text;
}

// The blind and familial searches' scale-versus relationship as both windows name it.
std::string Versus(int code) {
    const ui::DialogTemplate& window = res::ScanNewSearchTemplate();
    switch (code) {
        case 1: return Label(window, res::IDC_NEW_SEARCH_UNRELATED);
        case 4: return Label(window, res::IDC_NEW_SEARCH_SIBLINGS);
        case 5: return Label(window, res::IDC_NEW_SEARCH_COUSINS);
        case 6: return Label(window, res::IDC_NEW_SEARCH_2ND_COUSINS);
        default: return std::to_string(code);
    }
}

// The systems left out of the case calculation, of every database ("of database ..." for those of a
// database that is not the active one: they count once it is).
std::vector<std::string> ExcludedSystems(const ProjectData& project) {
    std::vector<std::string> names;
    int position = 0;
    for (const FrequencyDatabase& db : project.databases) {
        ++position;
        for (const AlleleSystem& system : db.systems) {
            if (system.included) continue;
            names.push_back(QuotedMessageName(system.name) +
                            (position == project.active_database ? "" : " of database " + QuotedMessageName(db.name)));
        }
    }
    return names;
}

// The case pedigree Calculate takes the LRs versus when Scale has marked none: the first from the
// second on with a likelihood (1-based); 0 when there is none, and Calculate then chooses by the
// likelihoods and priors.
int UnmarkedReference(const ProjectData& project) {
    int position = 0;
    for (const PedigreeRecord& record : project.pedigrees)
        if (++position >= 2 && record.ln_likelihood != 0.0) return position;
    return 0;
}

// The case pedigree the LRs are versus by the mark Scale leaves on it (Calculate keeps to it): the
// first marked one with a likelihood (1-based); 0 when none is.
int MarkedReference(const ProjectData& project) {
    int position = 0;
    for (const PedigreeRecord& record : project.pedigrees) {
        ++position;
        if (record.reference && record.ln_likelihood != 0.0) return position;
    }
    return 0;
}

std::string PedigreeName(const ProjectData& project, int position) {
    const PedigreeRecord* record = project.pedigrees.GetAt(position);
    return record != nullptr ? QuotedMessageName(record->name) : std::string();
}

// ---- The settings ----

// How the item gives the value opening the file gives: "gives 5", or for a switch "gives it ticked".
enum class Shown { kValue, kSwitch };

struct Setting {
    // The setting in the words of the window that sets it.
    std::string (*words)();
    // Its value as the item shows it: two projects give the same text exactly when the setting is
    // the same in both.
    std::string (*value)(const ProjectData&);
    Shown shown = Shown::kValue;
    // Whether the setting takes part in the project as it stands (null: always).
    bool (*counts)(const ProjectData&) = nullptr;
    // An item worded otherwise than "<words> <value> (opening the file gives <value>)" (null: so).
    std::string (*item)(const ProjectData& project, const ProjectData& reopened) = nullptr;
};

bool LogisticModel(const ProjectData& p) { return p.logistic_dropout; }

std::string DirectMatchValues(const ProjectData& p) {
    const CalculationParameters& c = Parameters(p);
    return Exact(c.typing_error) + ", " + Exact(c.dropout) + " and " + Exact(c.drop_in);
}

// One row per setting, in the order of the windows; a new setting is one more row.
const Setting kSettings[] = {
    // File > Advanced
    {.words = [] { return OfAdvanced() + " " + LowerFirst(Label(res::AdvancedTemplate(), res::IDC_ADV_DIRECT_GROUP)); },
     .value = DirectMatchValues,
     .item =
         [](const ProjectData& p, const ProjectData& reopened) {
             const CalculationParameters& c = Parameters(p);
             return OfAdvanced() + " " + LowerFirst(AdvancedLabel(res::IDC_ADV_TYPING_ERROR)) + " " +
                    Exact(c.typing_error) + ", " + LowerFirst(AdvancedLabel(res::IDC_ADV_DROPOUT)) + " " +
                    Exact(c.dropout) + " and " + LowerFirst(AdvancedLabel(res::IDC_ADV_DROPIN)) + " " +
                    Exact(c.drop_in) + " (opening the file gives " + DirectMatchValues(reopened) + ")";
         }},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_QUICK_SEARCH); },
     .value = [](const ProjectData& p) { return Ticked(p.quick_search); },
     .shown = Shown::kSwitch},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_MISMATCHES); },
     .value = [](const ProjectData& p) { return std::to_string(p.allowed_mismatches); }},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_FORCE_MINOR); },
     .value = [](const ProjectData& p) { return Ticked(p.force_minor_allele_frequency); },
     .shown = Shown::kSwitch},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_DECIMALS); },
     .value = [](const ProjectData& p) { return std::to_string(p.decimals); }},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_DROPOUT_GROUP) + " " +
                          AdvancedLabel(res::IDC_ADV_USE_LOGISTIC); },
     .value = [](const ProjectData& p) { return Ticked(p.logistic_dropout); },
     .shown = Shown::kSwitch},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_BETA0); },
     .value = [](const ProjectData& p) { return Exact(p.beta0); },
     .counts = LogisticModel},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_BETA1); },
     .value = [](const ProjectData& p) { return Exact(p.beta1); },
     .counts = LogisticModel},
    {.words = [] { return OfAdvanced() + " " + AdvancedLabel(res::IDC_ADV_SWEEP); },
     .value =
         [](const ProjectData& p) {
             if (p.dropout_step == -1.0) return Ticked(false);
             const ui::DialogTemplate& range = res::DropoutTemplate();
             return Ticked(true) + ", with " + Of(range) + " " + Label(range, res::IDC_DROPOUT_LOWER) + " " +
                    Exact(p.dropout_lower) + ", " + Label(range, res::IDC_DROPOUT_HIGHER) + " " +
                    Exact(p.dropout_higher) + " and " + Label(range, res::IDC_DROPOUT_STEP) + " " +
                    Exact(p.dropout_step);
         },
     .shown = Shown::kSwitch},
    // The Pedigrees window's Parameters
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_THETA); },
     .value = [](const ProjectData& p) { return Exact(Parameters(p).theta); }},
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_GENERATION); },
     .value = [](const ProjectData& p) { return Exact(Parameters(p).generation_parameter); }},
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_MAX_GENERATIONS); },
     .value = [](const ProjectData& p) { return std::to_string(Parameters(p).max_generations); }},
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_INBREEDING); },
     .value = [](const ProjectData& p) { return Exact(Parameters(p).inbreeding); }},
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_PROMISCUITY); },
     .value = [](const ProjectData& p) { return Exact(Parameters(p).promiscuity); }},
    {.words = [] { return Of(res::ParametersTemplate()) + " " + Label(res::ParametersTemplate(), res::IDC_PARAM_CASE_GROUP); },
     .value =
         [](const ProjectData& p) {
             return Label(res::ParametersTemplate(), Parameters(p).use_case_dna ? res::IDC_PARAM_YES : res::IDC_PARAM_NO);
         }},
    // The Pedigrees window's Included systems and Scale
    {.words = [] { return Of(res::IncludedSystemsTemplate()) + " " + std::string(res::kExcludedColumn) + ":"; },
     .value = [](const ProjectData& p) { return Entries(ExcludedSystems(p)); }},
    {.words = [] { return Of(res::PedigreesTemplate()) + " " + Label(res::PedigreesTemplate(), res::IDC_PEDS_SCALE); },
     .value =
         [](const ProjectData& p) {
             const int marked = MarkedReference(p);
             return marked != 0 && marked != UnmarkedReference(p) ? PedigreeName(p, marked) : std::string();
         },
     .item =
         [](const ProjectData& p, const ProjectData&) {
             // The file holds the pedigrees but not the mark: Calculate takes its own reference again.
             const int unmarked = UnmarkedReference(p);
             return Of(res::PedigreesTemplate()) + " " + Label(res::PedigreesTemplate(), res::IDC_PEDS_SCALE) +
                    ": the LRs versus " + PedigreeName(p, MarkedReference(p)) + " (opening the file, Calculate " +
                    (unmarked != 0 ? "gives them versus " + PedigreeName(p, unmarked)
                                   : std::string("chooses the pedigree they are versus again")) +
                    ")";
         }},
    // Simulate
    {.words = [] { return Of(res::SimulationTemplate()) + " " + Label(res::SimulationTemplate(), res::IDC_SIM_NUMBER); },
     .value = [](const ProjectData& p) { return std::to_string(p.number_of_simulations); }},
    {.words = [] { return Of(res::SimulationTemplate()) + " " + Label(res::SimulationTemplate(), res::IDC_SIM_RANDOM_SEED); },
     .value =
         [](const ProjectData& p) {
             return p.random_seed ? Ticked(true)
                                  : Ticked(false) + ", with " + Label(res::SimulationTemplate(), res::IDC_SIM_SEED) + " " +
                                        std::to_string(p.simulation_seed);
         },
     .shown = Shown::kSwitch},
    {.words = [] { return Of(res::SimulationTemplate()) + " " + std::string(res::kGenotypedColumn) + ":"; },
     .value =
         [](const ProjectData& p) {
             std::vector<std::string> names;
             for (const PersonRecord& person : p.persons)
                 if (person.include_in_simulation) names.push_back(QuotedMessageName(person.name));
             return Entries(names);
         }},
    // DVI
    {.words = [] { return Of(res::MatchLimitTemplate()) + " " + Label(res::MatchLimitTemplate(), res::IDC_MATCH_LIMIT); },
     .value = [](const ProjectData& p) { return Exact(p.dvi_match_limit); }},
    {.words = [] { return Of(res::DviUnidentifiedTemplate()) + " " + Label(res::DviUnidentifiedTemplate(), res::IDC_UNID_USE_LIST); },
     .value =
         [](const ProjectData& p) {
             return p.dvi_use_list ? Ticked(true)
                                   : Ticked(false) + ", with " + Label(res::DviUnidentifiedTemplate(), res::IDC_UNID_SIZE) +
                                         " " + std::to_string(p.dvi_case_size);
         },
     .shown = Shown::kSwitch},
    // The blind and the familial search (the DVI quick scan takes theirs)
    {.words = [] { return Of(res::ScanNewSearchTemplate()) + " " + Label(res::ScanNewSearchTemplate(), res::IDC_NEW_SEARCH_THRESHOLD) +
                          " and " + Of(res::FamilialProfilesTemplate()) + " " + Label(res::FamilialProfilesTemplate(), res::IDC_FSP_THRESHOLD); },
     .value = [](const ProjectData& p) { return Exact(p.lr_threshold); }},
    {.words = [] { return Of(res::ScanNewSearchTemplate()) + " and " + Of(res::FamilialProfilesTemplate()) + " " +
                          Label(res::ScanNewSearchTemplate(), res::IDC_NEW_SEARCH_VERSUS_GROUP); },
     .value = [](const ProjectData& p) { return Versus(p.versus_code); }},
    {.words = [] { return Of(res::ScanNewSearchTemplate()) + " " + std::string(res::kRelationsColumn) + " and " +
                          Of(res::FamilialProfilesTemplate()) + " " + std::string(res::kRelationshipsColumn) + ":"; },
     .value =
         [](const ProjectData& p) {
             std::vector<std::string> names;
             for (const std::string& name : p.relation_names) names.push_back(QuotedMessageName(name));
             return Entries(names);
         }},
};

}  // namespace

std::unique_ptr<ProjectData> ReopenedSettings(const ProjectData& project) {
    // The settings written as a file that holds nothing else and read back as the reader reads a
    // file: what the layout keeps of them, and how exactly, is the writer's and the parser's to say.
    // One person stands for the file's person block, whose lines carry the logistic dropout mark.
    project_file::Content written;
    project_file::TakeSettings(project, written);
    if (!project_file::PersonBlock(project).IsEmpty()) written.persons.emplace_back().name = "Person";
    project_file::ReaderDialogs quiet;
    quiet.ask_yes_no = [](const std::string&) { return false; };
    quiet.tell = [](const std::string&) {};
    project_file::Content read;
    const project_file::ParseResult parsed =
        project_file::ParseProjectFile(project_file::RenderProjectFile(written), quiet, read);

    // Open reads a file into a new project that holds no database, which takes the file's theta.
    auto reopened = std::make_unique<ProjectData>();
    *reopened->GetParameters() = project.opening_parameters;
    if (parsed.code == 1) project_file::ApplyFileSettings(read, *reopened, false);
    return reopened;
}

std::vector<std::string> SettingsLeftOutOfProjectFile(const ProjectData& project) {
    const std::unique_ptr<ProjectData> reopened = ReopenedSettings(project);
    std::vector<std::string> lost;
    for (const Setting& setting : kSettings) {
        if (setting.counts != nullptr && !setting.counts(project)) continue;
        const std::string now = setting.value(project);
        const std::string then = setting.value(*reopened);
        if (now == then) continue;
        lost.push_back(setting.item != nullptr ? setting.item(project, *reopened)
                                               : setting.words() + " " + now + " (opening the file gives " +
                                                     (setting.shown == Shown::kSwitch ? "it " : "") + then + ")");
    }
    return lost;
}
