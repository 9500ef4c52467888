#include "io/reports/r_script.h"

#include <locale>
#include <optional>
#include <sstream>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"
#include "io/reports/report_format.h"
#include "io/reports/report_sections.h"
#include "io/reports/r_script_text.h"

namespace {

// Numbers other than allele frequencies: the stream's default notation, 6 significant digits.
std::string Number(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string Frequency(double value) { return FormatF(value, 10); }

std::string SexWord(const PersonRecord& person) { return person.sex != 0 ? "\"male\"" : "\"female\""; }

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string joined;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) joined += separator;
        joined += items[k];
    }
    return joined;
}

// Writes names as R string literals, remembering the first name that no R text can hold, which
// stops the export: a script that leaves a name out would say something else.
class NameQuoter {
public:
    // `what` and `where` place the name for the message: the "allele" ... " of \"D3S1358\"".
    std::string operator()(const std::string& name, const char* what, const std::string& where = "") {
        if (!Writable(name, what, where)) return "NA";
        return RStringLiteral(name).value_or("NA");
    }
    // False, and the refusal remembered, when no R text can hold the name.
    bool Writable(const std::string& name, const char* what, const std::string& where = "") {
        if (name.find('\0') == std::string::npos) return true;
        if (refusal_.empty())
            refusal_ = std::string("Cannot export the ") + what + " " + QuotedMessageName(name) + where +
                       ": an R text cannot hold its NUL character (\\x00).";
        return false;
    }
    const std::string& Refusal() const { return refusal_; }

private:
    std::string refusal_;
};

// The parents of every person (0-based positions) in one pedigree: its own relations first, then
// the known relations. Only named persons can be parents in the script (positions 0 .. n - 1); the
// first father and the first mother found are taken. -1: none.
struct Parents {
    std::vector<int> father;
    std::vector<int> mother;
};

Parents FindParents(const ProjectData& project, const std::vector<const PersonRecord*>& persons,
                    const PedigreeRecord& pedigree) {
    const int n = static_cast<int>(persons.size());
    Parents parents{std::vector<int>(persons.size(), -1), std::vector<int>(persons.size(), -1)};
    for (const ItemList<RelationRecord>* relations : {&pedigree.relations, &project.known_relations}) {
        for (const RelationRecord& relation : *relations) {
            if (relation.child < 0 || relation.child >= n || relation.parent < 0 || relation.parent >= n) continue;
            const bool male = persons[static_cast<std::size_t>(relation.parent)]->sex != 0;
            int& parent = (male ? parents.father : parents.mother)[static_cast<std::size_t>(relation.child)];
            if (parent < 0) parent = relation.parent;
        }
    }
    return parents;
}

std::string ModelText(const AlleleSystem& system, bool male) {
    const char* side = male ? "male" : "female";
    switch (male ? system.male_model : system.female_model) {
    case 1: return std::string(", ") + side + "MutationModel=\"Equal\"";
    case 2: return std::string(", ") + side + "MutationModel=\"Proportional\"";
    case 3: return std::string(", ") + side + "MutationModel=\"Stepwise\"";
    case 4: return std::string(", ") + side + "MutationModel=\"Stationary\"";
    case 5: return std::string(", ") + side + "MutationModel=\"Stepwise\"";
    case 6: {
        // Checked beforehand (MatrixProblem): the matrix is the one the engines compute with.
        const std::vector<std::vector<double>> matrix = SystemMutationMatrix(system, male).matrix.ToRows();
        std::vector<std::string> cells;
        for (const std::vector<double>& row : matrix)
            for (double cell : row) cells.push_back(Number(cell));
        const std::string a = std::to_string(matrix.size());
        return std::string(", ") + side + "MutationModel=\"custom\", " + side +
               "MutationMatrix = matrix(c(" + Join(cells, ",") + "), " + a + ", " + a + ", byrow=TRUE)";
    }
    default: return std::string();
    }
}

std::string LocusLine(const AlleleSystem& system, int j, NameQuoter& quote) {
    std::vector<std::string> frequencies;
    std::vector<std::string> names;
    const std::string of_system = " of " + QuotedMessageName(system.name);
    for (const AlleleRecord& allele : system.alleles) {
        frequencies.push_back(Frequency(allele.frequency));
        names.push_back(quote(allele.name, "allele", of_system));
    }
    if (system.silent_frequency > 0.0) {
        frequencies.push_back(Number(system.silent_frequency));
        names.push_back("\"silent\"");
    }
    std::string line = "locus" + std::to_string(j) + " <- GenariumLocus(frequencies=c(" + Join(frequencies, ",") +
                       "), name=" + quote(system.name, "allele system") + ", allelenames=c(" + Join(names, ",") +
                       "), ";
    line += "femaleMutationRate = " + Number(system.female_rate) + ", maleMutationRate = " +
            Number(system.male_rate) + ",femaleMutationRange = " + Number(system.female_range) +
            ", maleMutationRange = " + Number(system.male_range);
    line += ModelText(system, true);
    line += ModelText(system, false);
    line += ")";
    return line;
}

std::string AlleleForR(const AlleleSystem& system, int position, NameQuoter& quote) {
    const AlleleRecord* allele = system.alleles.GetAt(position);
    return allele ? quote(allele->name, "allele", " of " + QuotedMessageName(system.name)) : std::string("NA");
}

// The comment lines naming the systems that the program's LR left out (not included, or every
// system when the case DNA is not in use), each by its locus and as the systems' list shows it.
std::string LeftOutComment(const ProjectData& project, const FrequencyDatabase& database) {
    const CalculationParameters* parameters = project.GetParameters();
    if (parameters != nullptr && !parameters->use_case_dna)
        return "# Genarium computed its LR without the DNA data; R computes with every locus above\n";
    const std::vector<std::string> shown = ShownNames(database.systems);
    std::string lines;
    int j = 0;
    for (const AlleleSystem& system : database.systems) {
        if (!system.included) lines += "#   locus" + std::to_string(j + 1) + ": " + shown[static_cast<std::size_t>(j)] + "\n";
        ++j;
    }
    if (lines.empty()) return lines;
    return "# Left out of the LR that Genarium computed, which R computes with every locus above:\n" + lines;
}

// Why a user matrix (model 6) of some system cannot be written; "" when every one can. The R package
// must compute with the matrix the engines take, never with one filled in here.
std::string MatrixProblem(const FrequencyDatabase& database) {
    for (const AlleleSystem& system : database.systems) {
        for (bool male : {true, false}) {
            if ((male ? system.male_model : system.female_model) != kMutationUserMatrix) continue;
            const MutationMatrixResult built = SystemMutationMatrix(system, male);
            if (!built.Ok())
                return "Cannot export the " + std::string(male ? "male" : "female") + " mutation matrix of " +
                       MessageName(system.name) + ": " + built.error;
        }
    }
    return "";
}

}  // namespace

RScript ComposeRScript(const ProjectData& project, const RScriptOptions& options) {
    RScript script;
    if (options.database && project.GetActiveDatabase() != nullptr) {
        script.error = MatrixProblem(*project.GetActiveDatabase());
        if (!script.error.empty()) return script;
    }
    NameQuoter quote;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "#Start the Genarium package\n"
        << "#It must be already downloaded with e.g.\n"
        << "#install.packages(Genarium)\n"
        << "library(Genarium)\n";

    const ItemList<PersonRecord>& persons = project.persons;
    const bool have_persons = !persons.IsEmpty();
    const bool have_pedigrees = !project.pedigrees.IsEmpty();
    const FrequencyDatabase* active = project.GetActiveDatabase();
    const bool have_systems = active != nullptr && !active->systems.IsEmpty();

    std::vector<std::string> sexes;
    std::vector<const PersonRecord*> person_list;  // by position, for the parents' names
    for (const PersonRecord& person : persons) {
        sexes.push_back(SexWord(person));
        person_list.push_back(&person);
    }

    if (options.persons && have_persons) {
        std::vector<std::string> names;
        for (const PersonRecord& person : persons) names.push_back(quote(person.name, "person"));
        out << "#Define the persons involved in the case\n";
        out << "persons <- c(" << Join(names, ", ") << ")\n";
        out << "sex <- c(" << Join(sexes, ", ") << ")\n";
    }

    if (options.pedigrees && have_pedigrees) {
        out << "#Define the alternative pedigrees\n";
        int i = 0;
        std::vector<std::string> pedigree_names;
        for (const PedigreeRecord& pedigree : project.pedigrees) {
            ++i;
            if (pedigree.extra_males > 0 || pedigree.extra_females > 0) {
                // The script ends here, but a name already written may still refuse it.
                if (!quote.Refusal().empty()) {
                    script.error = quote.Refusal();
                    return script;
                }
                script.text = WrapRLines(out.str());
                script.complete = false;
                return script;
            }
            const Parents parents = FindParents(project, person_list, pedigree);
            auto name_of = [&](int position) {
                return position < 0 ? std::string("NA")
                                    : quote(person_list[static_cast<std::size_t>(position)]->name, "person");
            };
            std::vector<std::string> fathers;
            std::vector<std::string> mothers;
            for (std::size_t p = 0; p < person_list.size(); ++p) {
                fathers.push_back(name_of(parents.father[p]));
                mothers.push_back(name_of(parents.mother[p]));
            }
            out << "ped" << i << " <- GenariumPedigree(id=persons, dadid=c(" << Join(fathers, ",")
                << "), momid=c(" << Join(mothers, ",") << "), sex=c(" << Join(sexes, ", ") << "))\n";
            pedigree_names.push_back("ped" + std::to_string(i));
        }
        out << "pedigrees <- list(" << Join(pedigree_names, ",") << ")\n";
        if (options.plot) {
            out << "par(mfrow=c(" << i << ",1))\n";
            int k = 0;
            for (const PedigreeRecord& pedigree : project.pedigrees) {
                ++k;
                const std::string id = "ped" + std::to_string(k);
                const std::string title = quote.Writable(pedigree.name, "pedigree")
                                              ? quote(id + ", " + pedigree.name, "pedigree")
                                              : std::string("NA");
                out << "plot(" << id << ");title(" << title << ")\n";
            }
            out << "par(mfrow=c(1,1))\n";
        }
    }

    if (options.database && have_systems) {
        out << "# Define a marker with four alleles with the given frequencies\n";
        int j = 0;
        std::vector<std::string> loci;
        for (const AlleleSystem& system : active->systems) {
            ++j;
            out << LocusLine(system, j, quote) << '\n';
            loci.push_back("locus" + std::to_string(j));
        }
        out << "loci <- list(" << Join(loci, ",") << ")\n";
        out << LeftOutComment(project, *active);
    }

    if (options.case_dna && have_systems && have_persons) {
        out << "# List the observed data\n";
        std::vector<std::string> columns;
        int j = 0;
        for (const AlleleSystem& system : active->systems) {
            ++j;
            std::vector<std::string> first;
            std::vector<std::string> second;
            for (const PersonRecord& person : persons) {
                std::optional<DnaObservation> observation = FirstObservation(person, j);
                first.push_back(observation ? AlleleForR(system, observation->allele1, quote) : "NA");
                second.push_back(observation ? AlleleForR(system, observation->allele2, quote) : "NA");
            }
            const std::string locus = "locus" + std::to_string(j);
            columns.push_back(locus + ".1=c(" + Join(first, ",") + "), " + locus + ".2=c(" + Join(second, ",") + ")");
        }
        out << "datamatrix <- data.frame(" << Join(columns, ", ") << ")\n";
    }

    if (options.results && have_systems && have_persons && options.pedigrees && have_pedigrees) {
        out << "#Compute the posteriors and likelihoods\n";
        out << "rownames(datamatrix) <- persons\n";
        int reference = 2;
        int k = 0;
        for (const PedigreeRecord& pedigree : project.pedigrees) {
            ++k;
            if (pedigree.reference) { reference = k; break; }
        }
        const double theta = project.GetParameters() ? project.GetParameters()->theta : 0.0;
        out << "result <- GenariumPosterior(pedigrees, loci, datamatrix, ref=" << reference;
        if (theta > 0.0) out << ", kinship=" << Number(theta);
        out << ")\n";
        out << "result\n";
    }
    if (!quote.Refusal().empty()) {
        script.error = quote.Refusal();
        return script;
    }
    script.text = WrapRLines(out.str());
    return script;
}
