#include "core/project/allele_insertion.h"

#include <cstring>
#include <vector>

#include "core/engine/engine.h"
#include "core/project/allele_name.h"
#include "core/project/message_name.h"
#include "core/project/mutation_matrix.h"
#include "core/project/mutation_model.h"
#include "core/project/system_registration.h"

int SortedAllelePlace(const ItemList<AlleleRecord>& alleles, std::string_view name) {
    const double v = AlleleNumericValue(name);
    int h = 1;
    for (const AlleleRecord& a : alleles) {
        const double w = AlleleNumericValue(a.name);
        const bool before = (w == 0.0 || v == 0.0) ? std::string_view(a.name) > name : v < w;
        if (before) return h;
        ++h;
    }
    return h;
}

namespace {

// A copy of the matrix with a row and column for a new allele at 0-based position k: the new
// allele keeps itself with probability 1, so every row still sums as before.
SharedMatrix GrowMatrix(const MutationMatrix& old, int k) {
    const int n = old.Size();
    auto grown = std::make_shared<MutationMatrix>(n + 1);
    auto from = [k](int i) { return i < k ? i : i - 1; };
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            if (i == k || j == k) continue;
            grown->At(i, j) = old.At(from(i), from(j));
        }
    }
    grown->At(k, k) = 1.0;
    return grown;
}

void GrowUserMatrix(SharedMatrix& matrix, int old_full_count, int k) {
    if (matrix && matrix->Size() == old_full_count) matrix = GrowMatrix(*matrix, k);
}

}  // namespace

int InsertAlleleAtSortedPlace(AlleleSystem& system, const std::string& name, double frequency) {
    const int old_full = system.alleles.GetCount() + (system.HasSilentAllele() ? 1 : 0);
    const int q = SortedAllelePlace(system.alleles, name);
    system.alleles.InsertAt(q, new AlleleRecord(name, frequency));
    if (system.female_model == kMutationUserMatrix) GrowUserMatrix(system.female_matrix, old_full, q - 1);
    if (system.male_model == kMutationUserMatrix) GrowUserMatrix(system.male_matrix, old_full, q - 1);
    return q;
}

namespace {

// Renumbers the alleles of one engine system; returns the engine code.
int ChangeEngineAlleles(kinship_engine* engine, int position, const EngineSystemArguments& args,
                        const std::vector<int>& map) {
    if (engine == nullptr) return 0;
    int code = 1;
    engine_change_alleles(engine, position, args.allele_count, args.frequencies.data(), map.data(), args.silent,
                          args.female_model, args.male_model, args.female_rate, args.male_rate,
                          args.female_range, args.male_range, 0.0, &code);
    if (code != 0) return code;
    if (args.female_matrix && engine_set_mutation_matrix(engine, position, 0, args.female_matrix->RowPointers()) != 1)
        return 1;
    if (args.male_matrix && engine_set_mutation_matrix(engine, position, 1, args.male_matrix->RowPointers()) != 1)
        return 1;
    // The system may have taken theta 0 with new parameters; make the next compute hand theta again.
    engine->theta = -1.0;
    return 0;
}

}  // namespace

int InsertAlleleIntoSystem(const std::string& name, double frequency, ItemList<AlleleSystem>* systems, int s,
                           kinship_engine* first, kinship_engine* second, const UserMessages& user) {
    AlleleSystem* system = systems ? systems->GetAt(s) : nullptr;
    if (system == nullptr) return 0;
    // Two spellings of one allele ("16" and "16.0", "x" and "X": files find alleles ignoring letter case)
    // never stand side by side in a system.
    const std::string held = HeldAlleleName(name);
    if (system->FindAlleleIgnoringCase(name) > 0 || system->FindAlleleIgnoringCase(held) > 0) {
        const auto [name_shown, held_shown] = MessageNames(name, held);
        user.Tell("Allele " + name_shown + (held != name ? " (held as " + held_shown + ")" : std::string()) +
                  " is already an allele of the allele system " + MessageName(system->name) + "; it was not added again.");
        return 0;
    }
    const int n = system->alleles.GetCount();
    const bool silent = system->HasSilentAllele();

    // What the insertion changes, so that a system the engines cannot take is given back unchanged.
    std::vector<std::pair<double, int>> kept;
    for (const AlleleRecord& a : system->alleles) kept.emplace_back(a.frequency, a.work_number);
    const double kept_silent = system->silent_frequency;
    const SharedMatrix kept_female = system->female_matrix;
    const SharedMatrix kept_male = system->male_matrix;

    const int q = InsertAlleleAtSortedPlace(*system, name, frequency);

    // Old allele i (0-based) keeps its place before the new one and moves up by one after it;
    // the silent allele stays last.
    std::vector<int> map;
    for (int i = 0; i < n; ++i) map.push_back(i < q - 1 ? i : i + 1);
    if (silent) map.push_back(n + 1);

    // The rescaled frequencies are held as a project file gives them back, so that saving the
    // project changes none of them.
    RescaleFrequenciesAsWritten(*system);
    int pos = 0;
    for (AlleleRecord& a : system->alleles) a.work_number = pos++;

    // Puts the system back as it was before the insertion.
    auto restore = [&] {
        system->alleles.RemoveAt(q);
        int i = 0;
        for (AlleleRecord& a : system->alleles) {
            a.frequency = kept[i].first;
            a.work_number = kept[i].second;
            ++i;
        }
        system->silent_frequency = kept_silent;
        system->female_matrix = kept_female;
        system->male_matrix = kept_male;
    };
    // A system no engine takes with the new allele (no valid mutation matrix, say a rare allele
    // under a model that shares its rates out by frequency) must not keep it in the list either, or
    // every later likelihood would be computed over a system the database does not describe.
    const EngineSystemArguments args = MakeEngineSystemArguments(*system, false);
    std::string refusal = args.error;
    if (refusal.empty()) {
        const int code = ChangeEngineAlleles(first, s - 1, args, map);
        const int second_code = code == 0 ? ChangeEngineAlleles(second, s - 1, args, map) : 1;
        if (code != 0 || second_code != 0) {
            refusal = "The engines refused the system with the new allele.";
            if (code == 0 && first != nullptr) {
                // The first engine took it: give that engine the old list back (the new allele is
                // dropped; no typing holds it yet).
                std::vector<int> back;
                for (int j = 0; j <= n; ++j) back.push_back(j < q - 1 ? j : (j == q - 1 ? -1 : j - 1));
                if (silent) back.push_back(n);
                restore();
                const EngineSystemArguments old_args = MakeEngineSystemArguments(*system, false);
                ChangeEngineAlleles(first, s - 1, old_args, back);
                user.Tell("Error when editing allele system...\n" + refusal + "\nThe allele " + MessageName(name) +
                          " was not added.");
                return 0;
            }
        }
    }
    if (!refusal.empty()) {
        restore();
        user.Tell("Error when editing allele system...\n" + refusal + "\nThe allele " + MessageName(name) + " was not added.");
        return 0;
    }
    return q;
}
