#include "core/engine/pedigree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pedigree written out person by person.
Pedigree make(int named, std::vector<int> sex, std::vector<int> father, std::vector<int> mother) {
    Pedigree p;
    p.named = named;
    p.total = static_cast<int>(sex.size());
    p.sex = std::move(sex);
    p.father = std::move(father);
    p.mother = std::move(mother);
    return p;
}

// Walks the list and checks that first, last, next and the count agree with the storage.
void expect_consistent(const pedigree_set& set) {
    int count = 0;
    const Pedigree* last = nullptr;
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) {
        ASSERT_LT(count, static_cast<int>(set.owned.size()));
        EXPECT_EQ(p, set.owned[count].get());
        EXPECT_EQ(p->named, set.named_count);
        last = p;
        ++count;
    }
    EXPECT_EQ(count, set.pedigree_count);
    EXPECT_EQ(count, static_cast<int>(set.owned.size()));
    EXPECT_EQ(last, set.last);
}

TEST(Pedigree, ConstructionTakesLinksFromTheMatrixByParentSex) {
    // Two named (female, male), one extra female (2), one extra male (3); N = 4.
    const int named_sex[] = {0, 1};
    std::vector<int> r(16, 0);
    r[2 + 0 * 4] = 1;  // extra female is the mother of 0
    r[3 + 0 * 4] = 1;  // extra male is the father of 0
    r[1 + 2 * 4] = 1;  // named man is the father of the extra female
    Pedigree p(1, 1, 2, named_sex, r.data());
    EXPECT_EQ(p.total, 4);
    EXPECT_EQ(p.named, 2);
    EXPECT_EQ(p.sex, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(p.father, (std::vector<int>{3, -1, 1, -1}));
    EXPECT_EQ(p.mother, (std::vector<int>{2, -1, -1, -1}));
    EXPECT_EQ(pedigree_extra_females(&p), 1);
    EXPECT_EQ(pedigree_extra_males(&p), 1);

    std::vector<int> back(16, -7);
    pedigree_to_matrix(&p, back.data());
    EXPECT_EQ(back, r);
}

TEST(Pedigree, EqualComparesEveryPersonAndCopiesStandAlone) {
    Pedigree a = make(1, {0, 0}, {-1, -1}, {1, -1});
    Pedigree b(a);
    EXPECT_TRUE(pedigree_equal(&a, &b));
    b.mother[0] = -1;
    EXPECT_FALSE(pedigree_equal(&a, &b));
    Pedigree c = make(2, {0, 0}, {-1, -1}, {1, -1});
    EXPECT_FALSE(pedigree_equal(&a, &c));  // same links, different number of named persons
    a.next = &c;
    Pedigree d(a);
    EXPECT_EQ(d.next, nullptr);
}

TEST(Pedigree, ExtraFemaleGoesBeforeTheExtraMalesAndLinksFollow) {
    // Named 0 (female) and 1 (male); extra female 2 is 0's mother, extra male 3 is 0's and 2's
    // father.
    Pedigree p = make(2, {0, 1, 0, 1}, {3, -1, 3, -1}, {2, -1, -1, -1});
    pedigree_add_extra_person(&p, 0);
    EXPECT_EQ(p.total, 5);
    EXPECT_EQ(p.sex, (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(p.father, (std::vector<int>{4, -1, 4, -1, -1}));
    EXPECT_EQ(p.mother, (std::vector<int>{2, -1, -1, -1, -1}));
    pedigree_add_extra_person(&p, 1);
    EXPECT_EQ(p.sex, (std::vector<int>{0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(p.father, (std::vector<int>{4, -1, 4, -1, -1, -1}));
}

TEST(Pedigree, InsertedNamedPersonShiftsTheExtras) {
    Pedigree p = make(1, {1, 0}, {-1, -1}, {1, -1});  // extra female 1 is 0's mother
    pedigree_insert_named_person(&p, 1);
    EXPECT_EQ(p.named, 2);
    EXPECT_EQ(p.sex, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(p.mother, (std::vector<int>{2, -1, -1}));
    EXPECT_EQ(p.father, (std::vector<int>{-1, -1, -1}));
}

TEST(Pedigree, RemovingAParentLeavesTheChildWithoutOne) {
    Pedigree p = make(3, {1, 0, 0}, {-1, 0, -1}, {-1, 2, -1});
    pedigree_remove_person(&p, 0);
    EXPECT_EQ(p.named, 2);
    EXPECT_EQ(p.total, 2);
    EXPECT_EQ(p.father, (std::vector<int>{-1, -1}));
    EXPECT_EQ(p.mother, (std::vector<int>{1, -1}));
    pedigree_remove_person(&p, 5);  // out of range: nothing
    EXPECT_EQ(p.total, 2);
}

TEST(Pedigree, AddParentRefusals) {
    // 0 man, 1 his son, 2 grandson (father 1), 3 another man.
    struct Case { const char* what; int parent, child, code; };
    const Case cases[] = {
        {"self", 1, 1, 1},
        {"grandfather as child of grandson", 2, 0, 1},
        {"father as child of son", 1, 0, 1},
        {"second father", 3, 2, 1},
        {"same father again", 1, 2, 0},
        {"new father of a founder", 3, 0, 0},
        {"out of range", 7, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pedigree p = make(4, {1, 1, 1, 1}, {-1, 0, 1, -1}, {-1, -1, -1, -1});
        const Pedigree before(p);
        int code = -1;
        pedigree_add_parent(c.parent, &p, c.child, &code);
        EXPECT_EQ(code, c.code);
        if (c.code != 0) {
            EXPECT_TRUE(pedigree_equal(&p, &before));
        } else {
            EXPECT_EQ(p.father[c.child], c.parent);
        }
    }
}

TEST(Pedigree, RemoveParentClearsTheSlotOfTheParentsSex) {
    Pedigree p = make(3, {1, 0, 0}, {-1, -1, 0}, {-1, -1, 1});
    pedigree_remove_parent(&p, 2, 0);
    EXPECT_EQ(p.father[2], -1);
    EXPECT_EQ(p.mother[2], 1);
}

TEST(Pedigree, AncestryRelatednessAndDepth) {
    // 0 man, 1 woman, 2 their daughter, 3 man, 4 child of 2 and 3; 5 extra woman, mother of 3;
    // 6 extra man, father of 5.
    Pedigree p = make(5, {1, 0, 0, 1, 0, 0, 1}, {-1, -1, 0, -1, 3, 6, -1}, {-1, -1, 1, 5, 2, -1, -1});
    EXPECT_TRUE(pedigree_is_ancestor(&p, 0, 4));
    EXPECT_TRUE(pedigree_is_ancestor(&p, 4, 4));
    EXPECT_FALSE(pedigree_is_ancestor(&p, 4, 0));
    EXPECT_TRUE(pedigree_is_ancestor(&p, 6, 4));
    EXPECT_TRUE(pedigree_related(&p, 0, 1) == false);
    EXPECT_TRUE(pedigree_related(&p, 2, 3) == false);
    EXPECT_TRUE(pedigree_related(&p, 0, 4));
    EXPECT_TRUE(pedigree_related(&p, 4, 6));
    EXPECT_TRUE(pedigree_related(&p, 3, 3));
    // Depths: named founders 0; 2 has named parents -> 1; 5 has an extra founder father -> 0;
    // 3's mother 5 is extra with depth 0 -> 0; 4: via 2 -> 2, via 3 (named, depth 0) -> 1.
    const int depth[] = {0, 0, 1, 0, 2, 0, 0};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pedigree_ancestry_depth(&p, x), depth[x]) << x;
}

// Walks that meet more ancestors than a short list holds, and a malformed link set that loops: the
// answers are those of a walk over the whole pedigree.
TEST(Pedigree, AncestorWalkOverManyAncestorsAndALoop) {
    // Person i's father is 2i + 1 and mother 2i + 2: six generations above person 0, 126 ancestors.
    const int total = 127;
    std::vector<int> sex(total), father(total, -1), mother(total, -1);
    for (int i = 0; i < total; ++i) {
        sex[i] = i % 2;  // odd positions are fathers
        if (2 * i + 2 < total) father[i] = 2 * i + 1, mother[i] = 2 * i + 2;
    }
    Pedigree tree = make(total, sex, father, mother);
    EXPECT_TRUE(pedigree_is_ancestor(&tree, 126, 0));
    EXPECT_TRUE(pedigree_is_ancestor(&tree, 63, 0));
    EXPECT_TRUE(pedigree_is_ancestor(&tree, 125, 2));
    EXPECT_FALSE(pedigree_is_ancestor(&tree, 125, 1));  // on the mother's side of 0 only
    EXPECT_FALSE(pedigree_is_ancestor(&tree, 0, 126));

    // A chain 0 <- 1 <- ... <- 99 whose top names the bottom as its father: every walk ends, and a
    // person outside the loop is nobody's ancestor.
    const int chain = 101;
    std::vector<int> chain_sex(chain, 1), chain_father(chain, -1), chain_mother(chain, -1);
    for (int i = 0; i + 1 < chain - 1; ++i) chain_father[i] = i + 1;
    chain_father[chain - 2] = 0;
    Pedigree loop = make(chain, chain_sex, chain_father, chain_mother);
    EXPECT_TRUE(pedigree_is_ancestor(&loop, 99, 0));
    EXPECT_TRUE(pedigree_is_ancestor(&loop, 0, 99));
    EXPECT_FALSE(pedigree_is_ancestor(&loop, 100, 0));
}

TEST(PedigreeSet, AddPersonsRelationsAndPedigrees) {
    pedigree_set set;
    pedigree_set_init(&set);
    EXPECT_TRUE(pedigree_set_add_person(&set, 1));
    EXPECT_TRUE(pedigree_set_add_person(&set, 0));
    EXPECT_FALSE(pedigree_set_add_person(&set, 2));
    EXPECT_EQ(set.named_count, 2);

    EXPECT_EQ(pedigree_set_add_pedigree(&set, 1, 0), 0);  // before the relation
    pedigree_set_add_relation(1, &set, 0, nullptr);       // 0 is the father of 1
    EXPECT_EQ(pedigree_set_add_pedigree(&set, 0, 1), 1);  // after it
    EXPECT_EQ(pedigree_set_add_pedigree(&set, -1, 0), -1);
    expect_consistent(set);
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) EXPECT_EQ(p->father[1], 0);
    EXPECT_TRUE(pedigree_set_is_known_relation(&set, 0, 1));
    EXPECT_FALSE(pedigree_set_is_known_relation(&set, 1, 0));

    // A third named person keeps the relation at its place in the grown matrix.
    pedigree_set_add_person(&set, 0);
    EXPECT_TRUE(pedigree_set_is_known_relation(&set, 0, 1));
    EXPECT_EQ(set.known_parents, (std::vector<std::vector<int>>{{}, {0}, {}}));
    for (int parent = 0; parent < 3; ++parent)
        for (int child = 0; child < 3; ++child)
            EXPECT_EQ(pedigree_set_is_known_relation(&set, parent, child), parent == 0 && child == 1);
    EXPECT_EQ(set.first->sex, (std::vector<int>{1, 0, 0, 0}));  // the extra female follows
    EXPECT_EQ(set.last->sex, (std::vector<int>{1, 0, 0, 1}));

    pedigree_set_remove_relation(&set, 1, 0);
    EXPECT_FALSE(pedigree_set_is_known_relation(&set, 0, 1));
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) EXPECT_EQ(p->father[1], -1);

    pedigree_set_add_relation(2, &set, 1, nullptr);  // 1 is the mother of 2
    pedigree_set_remove_person(&set, 0);
    EXPECT_EQ(set.named_count, 2);
    EXPECT_EQ(set.sex, (std::vector<int>{0, 0}));
    EXPECT_TRUE(pedigree_set_is_known_relation(&set, 0, 1));
    for (const Pedigree* p = set.first; p != nullptr; p = p->next) EXPECT_EQ(p->mother[1], 0);
    expect_consistent(set);
}

TEST(PedigreeSet, KnownRelationDeletesExactlyThePedigreesThatRefuseIt) {
    pedigree_set set;
    for (int sex : {1, 1, 0}) pedigree_set_add_person(&set, sex);  // men 0 and 1, child 2
    for (int i = 0; i < 3; ++i) pedigree_set_add_pedigree(&set, 0, 0);
    int code = -1;
    pedigree_add_parent(1, pedigree_set_at(&set, 1), 2, &code);  // pedigree 1: 1 fathers 2
    ASSERT_EQ(code, 0);
    Pedigree* kept_first = pedigree_set_at(&set, 0);
    Pedigree* kept_last = pedigree_set_at(&set, 2);

    int refusal[3] = {-1, -1, -1};
    pedigree_set_add_relation(2, &set, 0, refusal);
    EXPECT_EQ(std::vector<int>(refusal, refusal + 3), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(set.pedigree_count, 2);
    EXPECT_EQ(set.first, kept_first);
    EXPECT_EQ(set.last, kept_last);
    expect_consistent(set);

    // Already known: nothing refused, nothing changed.
    int again[2] = {-1, -1};
    pedigree_set_add_relation(2, &set, 0, again);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(again[1], 0);
    EXPECT_EQ(set.pedigree_count, 2);
}

TEST(PedigreeSet, RemovePedigreeKeepsTheListRight) {
    pedigree_set set;
    pedigree_set_add_person(&set, 0);
    for (int i = 0; i < 4; ++i) pedigree_set_add_pedigree(&set, i, 0);  // tell them apart by size
    pedigree_set_remove_pedigree(3, &set);  // last
    expect_consistent(set);
    pedigree_set_remove_pedigree(0, &set);  // first
    expect_consistent(set);
    pedigree_set_remove_pedigree(9, &set);  // out of range: nothing
    pedigree_set_remove_pedigree(-1, &set);
    ASSERT_EQ(set.pedigree_count, 2);
    EXPECT_EQ(set.first->total, 2);
    EXPECT_EQ(set.last->total, 3);
    pedigree_set_remove_pedigree(1, &set);
    pedigree_set_remove_pedigree(0, &set);
    expect_consistent(set);
    EXPECT_EQ(set.first, nullptr);
    EXPECT_EQ(set.last, nullptr);
    EXPECT_EQ(pedigree_set_add_pedigree(&set, 0, 0), 0);
    expect_consistent(set);
}

TEST(PedigreeSet, RemovePedigreesClosesUpTheOthersInOrder) {
    pedigree_set set;
    pedigree_set_add_person(&set, 0);
    for (int i = 0; i < 6; ++i) pedigree_set_add_pedigree(&set, i, 0);  // told apart by size: total i + 1
    // Any order; a position given twice or out of range counts once or not at all.
    EXPECT_EQ(pedigree_set_remove_pedigrees(&set, {4, 0, 4, 9, -1, 2}), 3);
    expect_consistent(set);
    ASSERT_EQ(set.pedigree_count, 3);
    EXPECT_EQ(pedigree_set_at(&set, 0)->total, 2);
    EXPECT_EQ(pedigree_set_at(&set, 1)->total, 4);
    EXPECT_EQ(pedigree_set_at(&set, 2)->total, 6);
    EXPECT_EQ(pedigree_set_remove_pedigrees(&set, {}), 0);
    EXPECT_EQ(pedigree_set_remove_pedigrees(&set, {2, 1, 0}), 3);
    expect_consistent(set);
    EXPECT_EQ(set.first, nullptr);
    EXPECT_EQ(set.last, nullptr);
    EXPECT_EQ(pedigree_set_add_pedigree(&set, 0, 0), 0);
    expect_consistent(set);
}

TEST(PedigreeSet, AppendRefusesAPedigreeOfOtherPersons) {
    pedigree_set set;
    pedigree_set_add_person(&set, 1);
    EXPECT_EQ(pedigree_set_append(&set, nullptr), -1);
    EXPECT_EQ(pedigree_set_append(&set, std::make_unique<Pedigree>(make(1, {0}, {-1}, {-1}))), -1);
    EXPECT_EQ(pedigree_set_append(&set, std::make_unique<Pedigree>(make(2, {1, 0}, {-1, -1}, {-1, -1}))), -1);
    EXPECT_EQ(pedigree_set_append(&set, std::make_unique<Pedigree>(make(1, {1, 0}, {-1, -1}, {1, -1}))), 0);
    EXPECT_EQ(set.pedigree_count, 1);
}

}  // namespace
