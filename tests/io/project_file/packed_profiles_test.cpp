// A large familial-search database's profiles are kept in blocks and turned into records block by
// block, each block given back once its records exist: what every profile holds, and the records
// made of them, must not depend on where the blocks end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/project/project_data.h"
#include "io/project_file/project_file_bridge.h"
#include "io/project_file/project_file_content.h"

using project_file::Person;
using project_file::PackedProfiles;

namespace {

// Profiles of every shape, enough of them to fill several blocks: untyped ones, mixtures with more
// than two alleles, a system typed twice (of which the later typing is kept).
std::vector<Person> ManyProfiles(int count) {
    std::vector<Person> persons;
    for (int i = 0; i < count; ++i) {
        Person p;
        p.name = "P" + std::to_string(i);
        p.sex = i % 2;
        p.mixture = i % 7 == 3;
        const int typings = i % 11 == 0 ? 0 : 1 + i % 5;
        for (int t = 0; t < typings; ++t) {
            project_file::Observation o;
            o.system = 1 + (i + t) % 20;
            o.alleles = {1 + i % 9, 1 + (i / 3) % 9};
            if (p.mixture) o.alleles.push_back(1 + (i / 7) % 9);
            p.dna.push_back(o);
        }
        persons.push_back(p);
    }
    return persons;
}

std::vector<std::vector<int>> Typings(const Person& p) {
    std::vector<std::vector<int>> out;
    for (const project_file::Observation& o : p.dna) {
        out.push_back({o.system});
        out.back().insert(out.back().end(), o.alleles.begin(), o.alleles.end());
    }
    return out;
}

void ExpectSame(const Person& read, const Person& written) {
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.sex, written.sex);
    EXPECT_EQ(read.mixture, written.mixture);
    EXPECT_EQ(Typings(read), Typings(written));
}

}  // namespace

TEST(PackedProfiles, EveryProfileReadsBackAcrossBlocks) {
    const std::vector<Person> persons = ManyProfiles(13000);
    PackedProfiles profiles;
    profiles.Reserve(100, 500);  // a guess far below what comes
    for (const Person& p : persons) profiles.Add(p);
    ASSERT_EQ(profiles.size(), persons.size());
    // One system typed twice in the last profile of a block and in the first of the next: the later
    // typing alone stays, the neighbours keep theirs.
    PackedProfiles twice;
    std::vector<Person> expected;
    for (std::size_t i = 0; i < 2 * PackedProfiles::kBlockProfiles + 8; ++i) {
        Person p = persons[i];
        twice.Add(p.name, p.sex, p.mixture);
        for (const auto& o : p.dna) twice.AddTyping(o.system, o.alleles);
        if (i == PackedProfiles::kBlockProfiles - 1 || i == PackedProfiles::kBlockProfiles) {
            const int system = p.dna.empty() ? 20 : p.dna.front().system;
            const int later[2] = {8, 9};
            twice.AddTyping(system, later);
            twice.KeepLastTypingPerSystem();
            if (!p.dna.empty()) p.dna.erase(p.dna.begin());
            project_file::Observation o;
            o.system = system;
            o.alleles = {8, 9};
            p.dna.push_back(o);
        }
        expected.push_back(p);
    }
    for (std::size_t i = 0; i < persons.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(profiles.PersonAt(i), persons[i]);
        EXPECT_EQ(profiles.TypingCount(i), persons[i].dna.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(twice.PersonAt(i), expected[i]);
    }

    // Giving back the first blocks leaves the size and every later profile as they were.
    profiles.ReleaseBefore(9000);
    EXPECT_EQ(profiles.size(), persons.size());
    for (std::size_t i = 9000; i < persons.size(); ++i) ExpectSame(profiles.PersonAt(i), persons[i]);
    profiles.ReleaseBefore(persons.size());  // the last block stays: it tells the size
    EXPECT_EQ(profiles.size(), persons.size());
    ExpectSame(profiles.PersonAt(persons.size() - 1), persons.back());
    // So it does when the profiles fill their blocks exactly.
    PackedProfiles full;
    const std::size_t count = 3 * PackedProfiles::kBlockProfiles;
    for (std::size_t i = 0; i < count; ++i) full.Add(persons[i]);
    full.ReleaseBefore(count);
    EXPECT_EQ(full.size(), count);
    ExpectSame(full.PersonAt(count - 1), persons[count - 1]);
    profiles.clear();
    EXPECT_TRUE(profiles.empty());
}

TEST(PackedProfiles, RecordsMadeBlockByBlockAreThoseOfTheWholeContent) {
    const std::vector<Person> persons = ManyProfiles(9000);
    project_file::Content content;
    for (const Person& p : persons) content.familial_database.Add(p);
    ProjectData whole;
    ASSERT_EQ(project_file::ApplyContent(content, whole, true).code, 1);

    PackedProfiles taken = content.familial_database;
    ProjectData blockwise;
    ASSERT_EQ(project_file::AddFamilialDatabase(taken, blockwise).code, 1);
    EXPECT_TRUE(taken.empty());
    ASSERT_EQ(blockwise.fs_database.GetCount(), static_cast<int>(persons.size()));
    ASSERT_EQ(whole.fs_database.GetCount(), static_cast<int>(persons.size()));
    for (int i = 1; i <= blockwise.fs_database.GetCount(); ++i) {
        const PersonRecord& r = *blockwise.fs_database.GetAt(i);
        const Person& p = persons[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(r.name, p.name);
        EXPECT_EQ(r.sex, p.sex);
        EXPECT_EQ(r.mixture, p.mixture);
        EXPECT_TRUE(r.packed);
        EXPECT_EQ(r.packed_entries.ToVectors(), Typings(p));
        EXPECT_EQ(whole.fs_database.GetAt(i)->packed_entries.ToVectors(), Typings(p));
    }

    // A profile past the first blocks that a record cannot hold is refused with the message the
    // whole content gives.
    project_file::Content refused;
    for (std::size_t i = 0; i < 6000; ++i) refused.familial_database.Add(persons[i]);
    const int above[2] = {1, 65537};
    refused.familial_database.AddTyping(3, above);
    ProjectData fresh;
    const project_file::ApplyResult by_content = project_file::ApplyContent(refused, fresh, true);
    ProjectData other;
    const project_file::ApplyResult by_blocks = project_file::AddFamilialDatabase(refused.familial_database, other);
    EXPECT_EQ(by_blocks.code, -1);
    EXPECT_EQ(by_blocks.code, by_content.code);
    EXPECT_EQ(by_blocks.message, by_content.message);
    EXPECT_NE(by_blocks.message.find("\"P5999\""), std::string::npos) << by_blocks.message;
}
