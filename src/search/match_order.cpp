#include "search/match_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/project/decimal_text.h"
#include "core/project/lr_value.h"
#include "core/project/message_name.h"
#include "core/project/person_record.h"
#include "io/reports/report_names.h"

namespace {

// A name that is a whole non-zero number, with its value.
struct NameKey {
    bool numeric = false;
    long long value = 0;
    const std::string* text = nullptr;
};

NameKey MakeNameKey(const std::string& name) {
    NameKey key;
    key.text = &name;
    size_t k = 0;
    if (k < name.size() && name[k] == '-') ++k;
    if (k == name.size() || name.size() - k > 17) return key;
    for (size_t i = k; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return key;
    key.value = std::stoll(name);
    key.numeric = key.value != 0;
    return key;
}

bool BytesLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;  // memcmp compares unsigned bytes
    return c != 0 ? c < 0 : a.size() < b.size();
}

// -1, 0, 1.
int CompareNames(const NameKey& a, const NameKey& b) {
    if (a.numeric != b.numeric) return a.numeric ? -1 : 1;
    if (a.numeric) return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    if (BytesLess(*a.text, *b.text)) return -1;
    return BytesLess(*b.text, *a.text) ? 1 : 0;
}

}  // namespace

void SortBlindMatches(std::vector<BlindMatch>& matches, const std::vector<std::string>& names, double threshold,
                      int primary, int secondary) {
    std::erase_if(matches,
                  [threshold](const BlindMatch& m) { return !LrMeetsLimit(m.Lr(), m.KeptLog(), threshold); });
    std::vector<NameKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(MakeNameKey(name));
    static const std::string kNone;
    const NameKey none = MakeNameKey(kNone);
    auto key_of = [&](std::uint32_t position) -> const NameKey& {
        return position >= 1 && position <= keys.size() ? keys[position - 1] : none;
    };
    auto compare = [&](int key, const BlindMatch& a, const BlindMatch& b) -> int {
        switch (key) {
            case kSortLr:
                if (LrGreater(a.Lr(), a.KeptLog(), b.Lr(), b.KeptLog())) return -1;
                return LrGreater(b.Lr(), b.KeptLog(), a.Lr(), a.KeptLog()) ? 1 : 0;
            case kSortPerson1: return CompareNames(key_of(a.person1), key_of(b.person1));
            case kSortPerson2: return CompareNames(key_of(a.person2), key_of(b.person2));
            case kSortRelationship: {
                const std::string x = BlindRelationshipName(a.Relationship()), y = BlindRelationshipName(b.Relationship());
                return BytesLess(x, y) ? -1 : (BytesLess(y, x) ? 1 : 0);
            }
            default: return 0;
        }
    };
    std::stable_sort(matches.begin(), matches.end(), [&](const BlindMatch& a, const BlindMatch& b) {
        const int c = compare(primary, a, b);
        if (c != 0) return c < 0;
        return secondary != primary && compare(secondary, a, b) < 0;
    });
}

std::string ComposeBlindSearchList(const BlindMatchList& matches, const ItemList<PersonRecord>& data_set) {
    // Names as the windows show them, whole: a tab or line break in a name must not make a column or
    // a row of its own.
    const std::vector<std::string> names = WrittenNameList(NamesOf(data_set));
    auto name = [&names](std::uint32_t position) {
        return position >= 1 && position <= names.size() ? TableField(names[position - 1], '\t') : std::string();
    };
    std::string text = "Person 1\tPerson 2\tRelationship\tLR\n";
    for (const BlindMatch& m : matches.Matches()) {
        text += name(m.person1);
        text += '\t';
        text += name(m.person2);
        text += '\t';
        text += BlindRelationshipName(m.Relationship());
        text += '\t';
        text += LrText(m.Lr(), m.KeptLog(), 6);  // as the stream writes a double
        text += '\n';
    }
    return text;
}
