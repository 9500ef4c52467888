#include "core/engine/pedigree.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

// One mark per person for a walk over a pedigree: on the stack for pedigrees of casework size,
// in one allocation beyond. The walks run for every relation entered and every pass's priors,
// which a search does for every hypothesis.
template <class T>
class walk_marks {
public:
    walk_marks(int count, T value) {
        const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
        if (n > local_.size()) {
            heap_.assign(n, value);
            data_ = heap_.data();
        } else {
            std::fill_n(local_.data(), n, value);
            data_ = local_.data();
        }
    }
    walk_marks(const walk_marks&) = delete;
    walk_marks& operator=(const walk_marks&) = delete;
    T& operator[](int i) { return data_[i]; }

private:
    std::array<T, 64> local_;
    std::vector<T> heap_;
    T* data_ = nullptr;
};

bool in_range(const Pedigree* p, int x) { return p != nullptr && x >= 0 && x < p->total; }

// The slot a parent of this sex fills: father for a male, mother otherwise.
std::vector<int>& slot_for(Pedigree* p, int parent) {
    return p->sex[parent] == 1 ? p->father : p->mother;
}

// The persons a walk up from one person has met: a short list while they are few (a walk meets a
// person's ancestors, a handful in casework), marks over the whole pedigree beyond. Every relation
// entered asks for such a walk in every pedigree, so that it must cost what it meets and not the
// pedigree's size: a case of thousands of persons would otherwise read in quadratic time.
class met_persons {
public:
    explicit met_persons(int total) : total_(total) {}
    met_persons(const met_persons&) = delete;
    met_persons& operator=(const met_persons&) = delete;

    // Whether x was met before; marks it met.
    bool meet(int x) {
        if (marks_.empty()) {
            const auto end = listed_.begin() + count_;
            if (std::find(listed_.begin(), end, x) != end) return true;
            if (count_ < listed_.size()) {
                listed_[count_++] = x;
                return false;
            }
            marks_.assign(static_cast<std::size_t>(total_), 0);
            for (int y : listed_) marks_[static_cast<std::size_t>(y)] = 1;
        }
        char& mark = marks_[static_cast<std::size_t>(x)];
        if (mark != 0) return true;
        mark = 1;
        return false;
    }

private:
    int total_;
    std::array<int, 32> listed_{};
    std::size_t count_ = 0;
    std::vector<char> marks_;  // empty while the list holds every person met
};

// Walks up from b; `met` keeps a malformed (cyclic) link set from looping forever and a walk from
// climbing the same ancestors twice.
bool is_ancestor_from(const Pedigree* p, int a, int b, met_persons& met) {
    if (b < 0 || b >= p->total) return false;
    if (a == b) return true;
    if (met.meet(b)) return false;
    return is_ancestor_from(p, a, p->father[b], met) || is_ancestor_from(p, a, p->mother[b], met);
}

void collect_ancestors(const Pedigree* p, int x, walk_marks<char>& mark) {
    if (x < 0 || x >= p->total || mark[x]) return;
    mark[x] = 1;
    collect_ancestors(p, p->father[x], mark);
    collect_ancestors(p, p->mother[x], mark);
}

// depth[x]: -1 not yet known, -2 being computed (a cycle counts as no generation).
int depth_of(const Pedigree* p, int x, walk_marks<int>& depth) {
    if (depth[x] >= 0) return depth[x];
    if (depth[x] == -2) return 0;
    depth[x] = -2;
    int best = 0;
    for (int parent : {p->father[x], p->mother[x]}) {
        if (parent < 0 || parent >= p->total) continue;
        const int d = depth_of(p, parent, depth);
        if (d > 0 || parent < p->named) best = std::max(best, d + 1);
    }
    depth[x] = best;
    return best;
}

// Shifts every link at or above `from` by `delta`.
void shift_links(Pedigree* p, int from, int delta) {
    for (auto* links : {&p->father, &p->mother})
        for (int& v : *links)
            if (v >= from) v += delta;
}

void insert_person(Pedigree* p, int at, int sex) {
    shift_links(p, at, 1);
    p->sex.insert(p->sex.begin() + at, sex);
    p->father.insert(p->father.begin() + at, -1);
    p->mother.insert(p->mother.begin() + at, -1);
    ++p->total;
}

// Makes room for one more element ahead of a change that must not fail halfway: growing by half
// at a time, so that adding persons one by one stays linear.
template <class T>
void reserve_one_more(std::vector<T>& v) {
    if (v.size() < v.capacity()) return;
    v.reserve(v.size() + v.size() / 2 + 1);
}

// How many removed pedigrees a set keeps for the next ones added.
constexpr std::size_t kSpareKept = 4;

void relink(pedigree_set* set) {
    set->pedigree_count = static_cast<int>(set->owned.size());
    set->first = set->owned.empty() ? nullptr : set->owned.front().get();
    set->last = set->owned.empty() ? nullptr : set->owned.back().get();
    for (size_t i = 0; i < set->owned.size(); ++i)
        set->owned[i]->next = i + 1 < set->owned.size() ? set->owned[i + 1].get() : nullptr;
}

}  // namespace

Pedigree::Pedigree(int extra_females, int extra_males, int named_count, const int* named_sex,
                   const int* relations) {
    reset(extra_females, extra_males, named_count, named_sex);
    if (relations == nullptr) return;
    for (int child = 0; child < total; ++child)
        for (int parent = 0; parent < total; ++parent)
            if (relations[parent + child * total] != 0)
                (sex[parent] == 1 ? father : mother)[child] = parent;
}

void Pedigree::reset(int extra_females, int extra_males, int named_count, const int* named_sex) {
    extra_females = std::max(extra_females, 0);
    extra_males = std::max(extra_males, 0);
    named = std::max(named_count, 0);
    total = named + extra_females + extra_males;
    next = nullptr;
    sex.assign(total, 0);
    for (int i = 0; i < named; ++i) sex[i] = named_sex != nullptr && named_sex[i] == 1 ? 1 : 0;
    for (int i = named + extra_females; i < total; ++i) sex[i] = 1;
    father.assign(total, -1);
    mother.assign(total, -1);
}

Pedigree::Pedigree(const Pedigree& other)
    : Element(other), next(nullptr), total(other.total), named(other.named), sex(other.sex),
      father(other.father), mother(other.mother) {}

Pedigree& Pedigree::operator=(const Pedigree& other) {
    if (this != &other) {
        total = other.total;
        named = other.named;
        sex = other.sex;
        father = other.father;
        mother = other.mother;
    }
    return *this;
}

bool pedigree_equal(const Pedigree* a, const Pedigree* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return a->total == b->total && a->named == b->named && a->sex == b->sex &&
           a->father == b->father && a->mother == b->mother;
}

void pedigree_to_matrix(const Pedigree* p, int* matrix) {
    const int n = p->total;
    std::fill(matrix, matrix + static_cast<size_t>(n) * n, 0);
    for (int c = 0; c < n; ++c) {
        if (in_range(p, p->mother[c])) matrix[p->mother[c] + c * n] = 1;
        if (in_range(p, p->father[c])) matrix[p->father[c] + c * n] = 1;
    }
}

int pedigree_extra_females(const Pedigree* p) {
    return static_cast<int>(std::count(p->sex.begin() + p->named, p->sex.end(), 0));
}

int pedigree_extra_males(const Pedigree* p) {
    return static_cast<int>(std::count(p->sex.begin() + p->named, p->sex.end(), 1));
}

void pedigree_insert_named_person(Pedigree* p, int sex) {
    insert_person(p, p->named, sex);
    ++p->named;
}

void pedigree_add_extra_person(Pedigree* p, int sex) {
    if (sex == 1) {
        insert_person(p, p->total, 1);
        return;
    }
    int at = p->named;
    while (at < p->total && p->sex[at] == 0) ++at;
    insert_person(p, at, 0);
}

void pedigree_remove_person(Pedigree* p, int a) {
    if (!in_range(p, a)) return;
    for (auto* links : {&p->father, &p->mother})
        for (int& v : *links) {
            if (v == a) v = -1;
            else if (v > a) --v;
        }
    p->sex.erase(p->sex.begin() + a);
    p->father.erase(p->father.begin() + a);
    p->mother.erase(p->mother.begin() + a);
    if (a < p->named) --p->named;
    --p->total;
}

void pedigree_add_parent(int parent, Pedigree* p, int child, int* code) {
    int result = 1;
    if (in_range(p, parent) && in_range(p, child) && parent != child &&
        !pedigree_is_ancestor(p, child, parent)) {
        std::vector<int>& slot = slot_for(p, parent);
        if (slot[child] == -1 || slot[child] == parent) {
            slot[child] = parent;
            result = 0;
        }
    }
    if (code != nullptr) *code = result;
}

void pedigree_remove_parent(Pedigree* p, int child, int parent) {
    if (!in_range(p, child) || !in_range(p, parent)) return;
    slot_for(p, parent)[child] = -1;
}

bool pedigree_is_ancestor(const Pedigree* p, int a, int b) {
    if (!in_range(p, a) || !in_range(p, b)) return false;
    met_persons met(p->total);
    return is_ancestor_from(p, a, b, met);
}

bool pedigree_related(const Pedigree* p, int x, int y) {
    if (!in_range(p, x) || !in_range(p, y)) return false;
    walk_marks<char> of_x(p->total, 0), of_y(p->total, 0);
    collect_ancestors(p, x, of_x);
    collect_ancestors(p, y, of_y);
    for (int i = 0; i < p->total; ++i)
        if (of_x[i] && of_y[i]) return true;
    return false;
}

int pedigree_ancestry_depth(const Pedigree* p, int x) {
    if (!in_range(p, x)) return 0;
    walk_marks<int> depth(p->total, -1);
    return depth_of(p, x, depth);
}

void pedigree_set_init(pedigree_set* set) { pedigree_set_clear(set); }

void pedigree_set_clear(pedigree_set* set) {
    set->named_count = 0;
    set->sex.clear();
    set->known_parents.clear();
    set->owned.clear();
    set->spare.clear();
    relink(set);
}

Pedigree* pedigree_set_at(const pedigree_set* set, int n) {
    if (n < 0 || n >= static_cast<int>(set->owned.size())) return nullptr;
    return set->owned[n].get();
}

bool pedigree_set_add_person(pedigree_set* set, int sex) {
    if (sex != 0 && sex != 1) return false;
    // Every allocation happens before the first change, so running out of memory changes nothing.
    reserve_one_more(set->sex);
    reserve_one_more(set->known_parents);
    for (auto& pedigree : set->owned) {
        reserve_one_more(pedigree->sex);
        reserve_one_more(pedigree->father);
        reserve_one_more(pedigree->mother);
    }
    set->known_parents.emplace_back();
    set->sex.push_back(sex);
    ++set->named_count;
    for (auto& pedigree : set->owned) pedigree_insert_named_person(pedigree.get(), sex);
    return true;
}

void pedigree_set_remove_person(pedigree_set* set, int a) {
    const int n = set->named_count;
    if (a < 0 || a >= n) return;
    // In place, so that nothing here allocates (and nothing can fail halfway): the others' lists
    // lose a and count the persons behind it one lower, still ascending.
    set->known_parents.erase(set->known_parents.begin() + a);
    for (std::vector<int>& parents : set->known_parents) {
        parents.erase(std::remove(parents.begin(), parents.end(), a), parents.end());
        for (int& p : parents)
            if (p > a) --p;
    }
    set->sex.erase(set->sex.begin() + a);
    set->named_count = n - 1;
    for (auto& pedigree : set->owned) pedigree_remove_person(pedigree.get(), a);
}

void pedigree_set_add_relation(int child, pedigree_set* set, int parent, int* refusal) {
    const int n = set->named_count;
    const int count = set->pedigree_count;
    const bool valid = child >= 0 && child < n && parent >= 0 && parent < n;
    if (!valid || pedigree_set_is_known_relation(set, parent, child)) {
        if (refusal != nullptr) std::fill(refusal, refusal + count, valid ? 0 : 1);
        return;
    }
    // Decide for every pedigree first (the ancestor walk allocates), then change: running out of
    // memory changes nothing.
    std::vector<int> codes(static_cast<size_t>(count), 1);
    for (int i = 0; i < count; ++i) {
        const Pedigree* p = set->owned[i].get();
        if (!in_range(p, parent) || !in_range(p, child) || parent == child || pedigree_is_ancestor(p, child, parent))
            continue;
        const int held = (p->sex[parent] == 1 ? p->father : p->mother)[child];
        if (held == -1 || held == parent) codes[i] = 0;
    }
    std::vector<std::unique_ptr<Pedigree>> kept;
    kept.reserve(static_cast<size_t>(count));
    std::vector<int>& parents = set->known_parents[child];
    parents.insert(std::lower_bound(parents.begin(), parents.end(), parent), parent);
    for (int i = 0; i < count; ++i) {
        if (refusal != nullptr) refusal[i] = codes[i];
        if (codes[i] != 0) continue;
        Pedigree* p = set->owned[i].get();
        (p->sex[parent] == 1 ? p->father : p->mother)[child] = parent;
        kept.push_back(std::move(set->owned[i]));
    }
    set->owned = std::move(kept);
    relink(set);
}

void pedigree_set_remove_relation(pedigree_set* set, int child, int parent) {
    if (!pedigree_set_is_known_relation(set, parent, child)) return;
    std::vector<int>& parents = set->known_parents[child];
    parents.erase(std::lower_bound(parents.begin(), parents.end(), parent));
    for (auto& pedigree : set->owned) pedigree_remove_parent(pedigree.get(), child, parent);
}

bool pedigree_set_is_known_relation(const pedigree_set* set, int parent, int child) {
    const int n = set->named_count;
    if (child < 0 || child >= n || parent < 0 || parent >= n) return false;
    const std::vector<int>& parents = set->known_parents[child];
    return std::binary_search(parents.begin(), parents.end(), parent);
}

int pedigree_set_add_pedigree(pedigree_set* set, int extra_females, int extra_males) {
    if (extra_females < 0 || extra_males < 0) return -1;
    std::unique_ptr<Pedigree> pedigree;
    if (set->spare.empty()) {
        pedigree = std::make_unique<Pedigree>(extra_females, extra_males, set->named_count, set->sex.data(), nullptr);
    } else {
        pedigree = std::move(set->spare.back());
        set->spare.pop_back();
        pedigree->reset(extra_females, extra_males, set->named_count, set->sex.data());
    }
    const int n = set->named_count;
    for (int c = 0; c < n; ++c)
        for (int p : set->known_parents[c]) (set->sex[p] == 1 ? pedigree->father : pedigree->mother)[c] = p;
    return pedigree_set_append(set, std::move(pedigree));
}

int pedigree_set_append(pedigree_set* set, std::unique_ptr<Pedigree> pedigree) {
    if (!pedigree || pedigree->named != set->named_count || pedigree->total < pedigree->named ||
        static_cast<int>(pedigree->sex.size()) != pedigree->total ||
        static_cast<int>(pedigree->father.size()) != pedigree->total ||
        static_cast<int>(pedigree->mother.size()) != pedigree->total ||
        !std::equal(set->sex.begin(), set->sex.end(), pedigree->sex.begin()))
        return -1;
    Pedigree* added = pedigree.get();
    added->next = nullptr;
    // Linked only once stored: a failed push_back must not leave the list pointing at it.
    set->owned.push_back(std::move(pedigree));
    if (set->last != nullptr) set->last->next = added;
    set->first = set->owned.front().get();
    set->last = added;
    set->pedigree_count = static_cast<int>(set->owned.size());
    return set->pedigree_count - 1;
}

void pedigree_set_keep_first(int keep, pedigree_set* set) {
    while (set->pedigree_count > std::max(keep, 0)) pedigree_set_remove_pedigree(set->pedigree_count - 1, set);
}

void pedigree_set_remove_pedigree(int n, pedigree_set* set) {
    if (n < 0 || n >= static_cast<int>(set->owned.size())) return;
    if (set->spare.size() < kSpareKept) {
        try {
            set->spare.push_back(std::move(set->owned[static_cast<std::size_t>(n)]));
        } catch (...) {
            // No room to keep it: it is simply deleted below.
        }
    }
    set->owned.erase(set->owned.begin() + n);
    // Only the link into the gap changes: removing pedigrees one by one from the end (Remove all)
    // stays linear.
    const std::size_t at = static_cast<std::size_t>(n);
    Pedigree* after = at < set->owned.size() ? set->owned[at].get() : nullptr;
    if (at > 0) set->owned[at - 1]->next = after;
    set->first = set->owned.empty() ? nullptr : set->owned.front().get();
    set->last = set->owned.empty() ? nullptr : set->owned.back().get();
    set->pedigree_count = static_cast<int>(set->owned.size());
}

int pedigree_set_remove_pedigrees(pedigree_set* set, const std::vector<int>& positions) {
    const std::size_t count = set->owned.size();
    // Every allocation comes before the first change, so running out of memory changes nothing.
    std::vector<char> gone(count, 0);
    set->spare.reserve(kSpareKept);
    for (int n : positions)
        if (n >= 0 && static_cast<std::size_t>(n) < count) gone[static_cast<std::size_t>(n)] = 1;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!gone[i]) {
            if (kept != i) set->owned[kept] = std::move(set->owned[i]);
            ++kept;
        } else if (set->spare.size() < kSpareKept) {
            set->spare.push_back(std::move(set->owned[i]));
        } else {
            set->owned[i].reset();
        }
    }
    set->owned.resize(kept);
    relink(set);
    return static_cast<int>(count - kept);
}
