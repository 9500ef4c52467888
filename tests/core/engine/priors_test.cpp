#include "core/engine/priors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine/pedigree.h"

namespace {

struct Shape {
    const char* what;
    int named;
    std::vector<int> sex, father, mother;
    int g, i, h;  // generation count (no is-child flags), related parents, half-sibling pairs
};

// Counts worked out by hand for each drawing.
const Shape kShapes[] = {
    {"two unrelated founders", 2, {0, 1}, {-1, -1}, {-1, -1}, 0, 0, 0},
    {"trio", 3, {0, 1, 0}, {-1, -1, 1}, {-1, -1, 0}, 1, 0, 0},
    {"grandmother, mother, child", 3, {0, 0, 1}, {-1, -1, -1}, {-1, 0, 1}, 2, 0, 0},
    // Named child of two extra founders: they add no generation.
    {"named child of extra founders", 1, {0, 0, 1}, {2, -1, -1}, {1, -1, -1}, 0, 0, 0},
    // Named grandmother 1 above extra mother 2 of named 0.
    {"named grandparent above an extra parent", 2, {0, 0, 0}, {-1, -1, -1}, {2, -1, 1}, 2, 0, 0},
    {"two children of one mother, fathers unknown", 3, {0, 1, 0}, {-1, -1, -1}, {-1, 0, 0}, 1, 0, 1},
    {"full siblings", 4, {0, 1, 0, 1}, {-1, -1, 1, 1}, {-1, -1, 0, 0}, 1, 0, 0},
    {"paternal half siblings, mothers unknown", 3, {1, 0, 0}, {-1, 0, 0}, {-1, -1, -1}, 1, 0, 1},
    {"paternal half siblings, mothers differ", 5, {1, 0, 0, 0, 1}, {-1, -1, -1, 0, 0}, {-1, -1, -1, 1, 2}, 1, 0, 1},
    {"one mother, one child fathered, one not", 4, {0, 1, 0, 0}, {-1, -1, 1, -1}, {-1, -1, 0, 0}, 1, 0, 1},
    // Mother 0 and father 1 have children 2 (son) and 3 (daughter); their child 4.
    {"child of two siblings", 5, {0, 1, 1, 0, 0}, {-1, -1, 1, 1, 2}, {-1, -1, 0, 0, 3}, 2, 1, 0},
    // Three children of one mother, three different present fathers: three half pairs.
    {"three half siblings", 7, {0, 1, 1, 1, 0, 0, 0}, {-1, -1, -1, -1, 1, 2, 3}, {-1, -1, -1, -1, 0, 0, 0}, 1, 0, 3},
};

Pedigree make(const Shape& s) {
    Pedigree p;
    p.named = s.named;
    p.total = static_cast<int>(s.sex.size());
    p.sex = s.sex;
    p.father = s.father;
    p.mother = s.mother;
    return p;
}

// A set holding the given shapes, all over the named persons of the first.
pedigree_set set_of(const std::vector<const Shape*>& shapes) {
    pedigree_set set;
    const Shape& first = *shapes.front();
    for (int x = 0; x < first.named; ++x) pedigree_set_add_person(&set, first.sex[x]);
    for (const Shape* s : shapes) EXPECT_GE(pedigree_set_append(&set, std::make_unique<Pedigree>(make(*s))), 0);
    return set;
}

TEST(PriorCounts, GenerationsRelatedParentsAndHalfSiblings) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.what);
        const Pedigree p = make(s);
        EXPECT_EQ(pedigree_generation_count(&p, nullptr), s.g);
        EXPECT_EQ(pedigree_related_parents_count(&p), s.i);
        EXPECT_EQ(pedigree_half_sibling_pairs(&p), s.h);
    }
}

TEST(PriorCounts, AnIsChildPersonsOwnDepthDoesNotCount) {
    const Pedigree p = make(kShapes[2]);  // grandmother, mother, child
    const int child_flagged[] = {0, 0, 1};
    EXPECT_EQ(pedigree_generation_count(&p, child_flagged), 1);
}

TEST(Priors, ProductOfPowersNormalised) {
    // Four hypotheses over one woman, one man and one woman: G, I and H as in the comments.
    const Shape a = {"trio", 3, {0, 1, 0}, {-1, -1, 1}, {-1, -1, 0}, 1, 0, 0};
    const Shape b = {"half sibs", 3, {0, 1, 0}, {-1, -1, -1}, {-1, 0, 0}, 1, 0, 1};
    const Shape c = {"unrelated", 3, {0, 1, 0}, {-1, -1, -1}, {-1, -1, -1}, 0, 0, 0};
    const Shape d = {"grandson", 3, {0, 1, 0}, {-1, -1, -1}, {-1, 2, 0}, 2, 0, 0};
    pedigree_set set = set_of({&a, &b, &c, &d});
    struct Case { double g, i, h; int max; };
    const Case cases[] = {{1, 1, 1, -1}, {2, 0.5, 3, -1}, {0.5, 1, 0, -1}, {3, 1, 1, 1}, {0, 1, 1, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.g << " " << k.i << " " << k.h << " " << k.max);
        double w[4];
        const Shape* shapes[] = {&a, &b, &c, &d};
        double sum = 0;
        for (int n = 0; n < 4; ++n) {
            const Shape& s = *shapes[n];
            w[n] = k.max != -1 && s.g > k.max ? 0.0
                   : std::pow(k.g, s.g) * std::pow(k.i, s.i) * std::pow(k.h, s.h);  // pow(0, 0) = 1
            sum += w[n];
        }
        double priors[4] = {-1, -1, -1, -1};
        ASSERT_EQ(compute_priors(&set, nullptr, k.g, k.i, k.h, k.max, priors), 0);
        for (int n = 0; n < 4; ++n) EXPECT_NEAR(priors[n], w[n] / sum, 1e-14) << n;
    }
}

TEST(Priors, AllParametersOneGiveEqualPriors) {
    std::vector<const Shape*> shapes = {&kShapes[0], &kShapes[0], &kShapes[0]};
    pedigree_set set = set_of(shapes);
    double priors[3];
    ASSERT_EQ(compute_priors(&set, nullptr, 1, 1, 1, -1, priors), 0);
    for (double p : priors) EXPECT_DOUBLE_EQ(p, 1.0 / 3);
}

TEST(Priors, MaximumGenerationsExcludesAGrandparent) {
    const Shape* shapes[] = {&kShapes[2]};  // grandmother, mother, child: G = 2
    const Shape trio_like = {"mother and daughter, unrelated third", 3, {0, 0, 1}, {-1, -1, -1}, {-1, 0, -1}, 1, 0, 0};
    pedigree_set set = set_of({shapes[0], &trio_like});
    double priors[2];
    ASSERT_EQ(compute_priors(&set, nullptr, 1, 1, 1, 1, priors), 0);
    EXPECT_EQ(priors[0], 0.0);
    EXPECT_EQ(priors[1], 1.0);
    ASSERT_EQ(compute_priors(&set, nullptr, 1, 1, 1, 2, priors), 0);
    EXPECT_EQ(priors[0], 0.5);
}

TEST(Priors, NoPromiscuityAndOnlyHalfSiblingsIsNoUsablePrior) {
    const Shape& half = kShapes[5];  // H = 1
    pedigree_set set = set_of({&half, &half});
    double priors[2] = {-1, -1};
    EXPECT_EQ(compute_priors(&set, nullptr, 1, 1, 0, -1, priors), 2);
    EXPECT_EQ(priors[0], 0.0);
    EXPECT_EQ(priors[1], 0.0);
}

TEST(Priors, ResultCodes) {
    pedigree_set empty;
    double prior = -1;
    EXPECT_EQ(compute_priors(&empty, nullptr, 1, 1, 1, -1, &prior), 2);
    pedigree_set set = set_of({&kShapes[0]});
    const double nan = std::nan("");
    struct Case { double g, i, h; int max; int code; };
    const Case cases[] = {
        {1, -0.1, 1, -1, 1}, {1, 1, -2, -1, 1}, {-1, 1, 1, -1, 1}, {1, 1, 1, -2, 1},
        {nan, 1, 1, -1, 1}, {1, nan, 1, -1, 1}, {1, 1, INFINITY, -1, 1}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        prior = -1;
        EXPECT_EQ(compute_priors(&set, nullptr, c.g, c.i, c.h, c.max, &prior), c.code);
        EXPECT_EQ(prior, c.code == 0 ? 1.0 : -1.0);
    }
}

TEST(Priors, LargeParametersNeitherOverflowNorLoseTheSmallOnes) {
    const Shape& deep = kShapes[2];  // G = 2
    const Shape flat = {"flat", 3, {0, 0, 1}, {-1, -1, -1}, {-1, -1, -1}, 0, 0, 0};
    pedigree_set set = set_of({&deep, &flat});
    double priors[2];
    ASSERT_EQ(compute_priors(&set, nullptr, 1e200, 1, 1, -1, priors), 0);
    EXPECT_DOUBLE_EQ(priors[0], 1.0);
    EXPECT_EQ(priors[1], 0.0);  // 1e-400 is below the smallest double
    ASSERT_EQ(compute_priors(&set, nullptr, 1e-200, 1, 1, -1, priors), 0);
    EXPECT_DOUBLE_EQ(priors[1], 1.0);
    ASSERT_EQ(compute_priors(&set, nullptr, 1e100, 1, 1, -1, priors), 0);
    EXPECT_NEAR(priors[1] / 1e-200, 1.0, 1e-12);  // 1 / (1e200 + 1) relative to 1e-200
}

}  // namespace
