#include "io/reports/r_script.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/mutation_model.h"
#include "core/project/project_data.h"
#include "core/project/system_mutation_matrix.h"
#include "io/reports/report_format.h"
#include "io/reports/report_sections.h"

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

// The parents of person p (1-based) in one pedigree: its own relations first, then the known
// relations. Only named persons can be parents in the script (indices 0 .. n - 1); the first
// father and the first mother found are taken.
void FindParents(const ProjectData& project, const std::vector<const PersonRecord*>& persons,
                 const PedigreeRecord& pedigree, int p, std::string& father, std::string& mother) {
    const int n = project.persons.GetCount();
    father = "NA";
    mother = "NA";
    bool have_father = false;
    bool have_mother = false;
    for (const ItemList<RelationRecord>* relations : {&pedigree.relations, &project.known_relations}) {
        for (const RelationRecord& relation : *relations) {
            if (relation.child + 1 != p || relation.parent < 0 || relation.parent >= n) continue;
            const PersonRecord& parent = *persons[static_cast<std::size_t>(relation.parent)];
            if (parent.sex != 0 && !have_father) {
                father = QuoteForR(parent.name);
                have_father = true;
            } else if (parent.sex == 0 && !have_mother) {
                mother = QuoteForR(parent.name);
                have_mother = true;
            }
        }
    }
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

std::string LocusLine(const AlleleSystem& system, int j) {
    std::vector<std::string> frequencies;
    std::vector<std::string> names;
    for (const AlleleRecord& allele : system.alleles) {
        frequencies.push_back(Frequency(allele.frequency));
        names.push_back(QuoteForR(allele.name));
    }
    if (system.silent_frequency > 0.0) {
        frequencies.push_back(Number(system.silent_frequency));
        names.push_back("\"silent\"");
    }
    std::string line = "locus" + std::to_string(j) + " <- GenariumLocus(frequencies=c(" + Join(frequencies, ",") +
                       "), name=" + QuoteForR(system.name) + ", allelenames=c(" + Join(names, ",") + "), ";
    line += "femaleMutationRate = " + Number(system.female_rate) + ", maleMutationRate = " +
            Number(system.male_rate) + ",femaleMutationRange = " + Number(system.female_range) +
            ", maleMutationRange = " + Number(system.male_range);
    line += ModelText(system, true);
    line += ModelText(system, false);
    line += ")";
    return line;
}

std::string AlleleForR(const AlleleSystem& system, int position) {
    const AlleleRecord* allele = system.alleles.GetAt(position);
    return allele ? QuoteForR(allele->name) : std::string("NA");
}

}  // namespace

std::string QuoteForR(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                quoted += escaped;
            } else {
                quoted += static_cast<char>(c);
            }
        }
    }
    return quoted + "\"";
}

namespace {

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
        for (const PersonRecord& person : persons) names.push_back(QuoteForR(person.name));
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
                script.text = out.str();
                script.complete = false;
                return script;
            }
            std::vector<std::string> fathers;
            std::vector<std::string> mothers;
            for (int p = 1; p <= persons.GetCount(); ++p) {
                std::string father;
                std::string mother;
                FindParents(project, person_list, pedigree, p, father, mother);
                fathers.push_back(father);
                mothers.push_back(mother);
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
                out << "plot(" << id << ");title(" << QuoteForR(id + ", " + pedigree.name) << ")\n";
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
            out << LocusLine(system, j) << '\n';
            loci.push_back("locus" + std::to_string(j));
        }
        out << "loci <- list(" << Join(loci, ",") << ")\n";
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
                first.push_back(observation ? AlleleForR(system, observation->allele1) : "NA");
                second.push_back(observation ? AlleleForR(system, observation->allele2) : "NA");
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
    script.text = out.str();
    return script;
}
