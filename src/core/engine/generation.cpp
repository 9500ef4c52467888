#include "core/engine/generation.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/engine/pedigree.h"

namespace {

// A pedigree as one comparable key: equal keys are equal pedigrees.
std::vector<int> encode(const Pedigree& p) {
    std::vector<int> key;
    key.reserve(2 + 3 * static_cast<size_t>(p.total));
    key.push_back(p.total);
    key.push_back(p.named);
    key.insert(key.end(), p.sex.begin(), p.sex.end());
    key.insert(key.end(), p.father.begin(), p.father.end());
    key.insert(key.end(), p.mother.begin(), p.mother.end());
    return key;
}

// The pedigree under construction: one mother and one father slot per person (the working
// matrix of links, held as the two slots it can have), with the limit matrix.
class Enumerator {
public:
    using Progress = std::function<bool(long, int)>;
    Enumerator(pedigree_set& set, std::vector<int> limits, int extra_females, int extra_males,
               const Progress& progress)
        : set_(set), progress_(progress), named_(set.named_count), females_(extra_females), males_(extra_males),
          n_(named_ + extra_females + extra_males), limits_(std::move(limits)),
          mother_(n_, -1), father_(n_, -1), known_mother_(named_, 0), known_father_(named_, 0),
          up_(n_), down_(n_) {
        for (int c = 0; c < named_; ++c)
            for (int p : set.known_parents[c]) {
                if (set.sex[p] == 1) {
                    father_[c] = p;
                    known_father_[c] = 1;
                } else {
                    mother_[c] = p;
                    known_mother_[c] = 1;
                }
            }
        // What is already in the set, in the same canonical numbering as what we generate, so
        // that a pedigree differing only in the numbering of its extras is not added again.
        for (Pedigree* p = set.first; p != nullptr; p = p->next) {
            Pedigree copy(*p);
            pedigree_canonical_order(&copy);
            seen_.insert(encode(copy));
        }
    }

    int run() {
        if (n_ == 0) emit();
        else choose_mother(0, 0, 0);
        return added_;
    }

    bool stopped() const { return stopped_; }

private:
    void choose_mother(int x, int fu, int mu) {
        if (stopped_) return;
        choose_father(x, fu, mu);  // no new mother (keeps a known one)
        if (x < named_ && known_mother_[x]) return;
        for (int i = 0; i < named_ + fu; ++i) {
            if (i < named_ && set_.sex[i] != 0) continue;
            if (!admissible(i, x)) continue;
            mother_[x] = i;
            choose_father(x, fu, mu);
            mother_[x] = -1;
        }
        if (fu < females_) {
            const int d = named_ + fu;
            if (admissible(d, x)) {
                mother_[x] = d;
                choose_father(x, fu + 1, mu);
                mother_[x] = -1;
            }
        }
    }

    void choose_father(int x, int fu, int mu) {
        if (stopped_) return;
        next_person(x, fu, mu);  // no new father (keeps a known one)
        if (x < named_ && known_father_[x]) return;
        for (int i = 0; i < named_; ++i) {
            if (set_.sex[i] != 1 || !admissible(i, x)) continue;
            father_[x] = i;
            next_person(x, fu, mu);
            father_[x] = -1;
        }
        for (int i = named_ + females_; i < named_ + females_ + mu; ++i) {
            if (!admissible(i, x)) continue;
            father_[x] = i;
            next_person(x, fu, mu);
            father_[x] = -1;
        }
        if (mu < males_) {
            const int d = named_ + females_ + mu;
            if (admissible(d, x)) {
                father_[x] = d;
                next_person(x, fu, mu + 1);
                father_[x] = -1;
            }
        }
    }

    void next_person(int x, int fu, int mu) {
        if (stopped_) return;
        if (x + 1 == n_) emit();
        else choose_mother(x + 1, fu, mu);
    }

    int limit(int ancestor, int descendant) const { return limits_[ancestor + descendant * n_]; }

    // Candidate i as a parent of x: no cycle, and for every ancestor-or-self a of i (k generations
    // above i) and every descendant-or-self y of x (m generations below x) the link makes a an
    // ancestor of y by k + m + 1 generations, which the limits must allow. Checking the whole
    // chain, not only i's ancestors against x and x's descendants against i, keeps a chain through
    // persons without years from joining two persons too close in age.
    bool admissible(int i, int x) {
        if (i == x || limit(i, x) < 1) return false;
        std::fill(down_.begin(), down_.end(), -1);
        longest_down(x, 0);
        if (down_[i] >= 0) return false;  // x is an ancestor of i
        std::fill(up_.begin(), up_.end(), -1);
        longest_up(i, 0);
        for (int a = 0; a < n_; ++a) {
            if (up_[a] < 0) continue;
            for (int y = 0; y < n_; ++y)
                if (down_[y] >= 0 && limit(a, y) < up_[a] + down_[y] + 1) return false;
        }
        return true;
    }

    // up_[a]: the most generations by which a is above `from` (paths can differ under inbreeding).
    void longest_up(int person, int k) {
        if (person < 0 || up_[person] >= k) return;
        up_[person] = k;
        longest_up(mother_[person], k + 1);
        longest_up(father_[person], k + 1);
    }

    void longest_down(int person, int m) {
        if (down_[person] >= m) return;
        down_[person] = m;
        for (int c = 0; c < n_; ++c)
            if (mother_[c] == person || father_[c] == person) longest_down(c, m + 1);
    }

    void emit() {
        ++candidates_;
        if (progress_ && !progress_(candidates_, added_)) {
            stopped_ = true;
            return;
        }
        auto pedigree = std::make_unique<Pedigree>(females_, males_, named_, set_.sex.data(), nullptr);
        pedigree->father = father_;
        pedigree->mother = mother_;
        pedigree_drop_redundant_extras(pedigree.get());
        pedigree_canonical_order(pedigree.get());
        if (!seen_.insert(encode(*pedigree)).second) return;
        if (pedigree_set_append(&set_, std::move(pedigree)) >= 0) ++added_;
    }

    pedigree_set& set_;
    const Progress& progress_;
    long candidates_ = 0;
    bool stopped_ = false;
    const int named_, females_, males_, n_;
    const std::vector<int> limits_;
    std::vector<int> mother_, father_;
    std::vector<char> known_mother_, known_father_;
    std::vector<int> up_, down_;
    std::set<std::vector<int>> seen_;
    int added_ = 0;
};

}  // namespace

std::vector<int> generation_limits(int named_count, const int* birth_years, const int* is_child,
                                   int extra_females, int extra_males) {
    const int n = named_count + extra_females + extra_males;
    std::vector<int> limits(static_cast<size_t>(n) * n, n);
    for (int a = 0; a < named_count; ++a) {
        const int ya = birth_years != nullptr ? birth_years[a] : -1;
        for (int d = 0; d < n; ++d) {
            int& l = limits[a + d * n];
            if (is_child != nullptr && is_child[a] != 0) l = 0;
            else if (ya == -1 || d >= named_count) l = n;
            else {
                const int yd = birth_years[d];
                l = yd == -1 ? n : std::max(0, (yd - ya) / 12);
            }
        }
    }
    return limits;
}

int pedigree_set_generate(pedigree_set* set, const int* birth_years, const int* is_child,
                          int extra_females, int extra_males, int* added,
                          const std::function<bool(long, int)>& progress) {
    if (added != nullptr) *added = 0;
    if (extra_females < 0 || extra_males < 0) return 1;
    Enumerator enumerator(*set, generation_limits(set->named_count, birth_years, is_child,
                                                  extra_females, extra_males),
                          extra_females, extra_males, progress);
    const int count = enumerator.run();
    if (added != nullptr) *added = count;
    return enumerator.stopped() ? 3 : 0;
}

std::vector<int> pedigree_redundant_extras(const Pedigree* p) {
    const int n = p->total;
    std::vector<int> marks(n, 0);
    auto unmarked_children = [&](int x) {
        int count = 0;
        for (int c = 0; c < n; ++c)
            if (!marks[c] && (p->mother[c] == x || p->father[c] == x)) ++count;
        return count;
    };
    auto gone = [&](int parent) { return parent < 0 || parent >= n || marks[parent]; };
    for (bool changed = true; changed;) {
        changed = false;
        for (int x = p->named; x < n; ++x)
            if (!marks[x] && unmarked_children(x) == 0) marks[x] = 1, changed = true;
        for (int x = p->named; x < n; ++x)
            if (!marks[x] && gone(p->father[x]) && gone(p->mother[x]) && unmarked_children(x) <= 1)
                marks[x] = 1, changed = true;
    }
    return marks;
}

void pedigree_drop_redundant_extras(Pedigree* p) {
    const std::vector<int> marks = pedigree_redundant_extras(p);
    for (int x = p->total - 1; x >= p->named; --x)
        if (marks[x]) pedigree_remove_person(p, x);
}

void pedigree_canonical_order(Pedigree* p) {
    const int n = p->total;
    const int named = p->named;
    std::vector<int> slot(n, -1);  // new position of each person
    for (int i = 0; i < named; ++i) slot[i] = i;
    int next_female = named;
    int next_male = named + pedigree_extra_females(p);
    std::vector<int> by_slot(n, -1);  // inverse, filled as slots are given
    for (int i = 0; i < named; ++i) by_slot[i] = i;

    auto place = [&](int person) {
        if (person < named || person >= n || slot[person] >= 0) return;
        const int s = p->sex[person] == 1 ? next_male++ : next_female++;
        slot[person] = s;
        by_slot[s] = person;
    };
    auto visit = [&](int person) {
        place(p->mother[person]);
        place(p->father[person]);
    };

    // Named persons first, then the numbered extra females in slot order, then the numbered extra
    // males; an extra person that no named person descends from (never left by generation) is
    // numbered in its old order so that the result is still a valid numbering.
    const int female_end = named + pedigree_extra_females(p);
    for (int i = 0; i < named; ++i) visit(i);
    int f = named, m = female_end;
    for (;;) {
        if (f < next_female) visit(by_slot[f++]);
        else if (m < next_male) visit(by_slot[m++]);
        else {
            int stray = named;
            while (stray < n && slot[stray] >= 0) ++stray;
            if (stray == n) break;
            place(stray);
        }
    }

    bool moved = false;
    for (int i = 0; i < n; ++i) moved = moved || slot[i] != i;
    if (!moved) return;
    std::vector<int> sex(n), father(n), mother(n);
    for (int i = 0; i < n; ++i) {
        sex[slot[i]] = p->sex[i];
        father[slot[i]] = p->father[i] >= 0 && p->father[i] < n ? slot[p->father[i]] : -1;
        mother[slot[i]] = p->mother[i] >= 0 && p->mother[i] < n ? slot[p->mother[i]] : -1;
    }
    p->sex = std::move(sex);
    p->father = std::move(father);
    p->mother = std::move(mother);
}
