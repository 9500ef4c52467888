#include "core/project/held_name_keys.h"

#include <optional>

#include "core/project/person_name.h"

struct HeldNameKeys::Keys {
    std::string name;  // the name the keys below were worked out for
    std::optional<std::string> person;
    std::optional<std::string> written;
};

HeldNameKeys::HeldNameKeys() = default;
HeldNameKeys::~HeldNameKeys() = default;

HeldNameKeys::Keys& HeldNameKeys::For(const std::string& name) const {
    if (!keys_) keys_ = std::make_unique<Keys>();
    if (keys_->name != name) *keys_ = Keys{name, std::nullopt, std::nullopt};
    return *keys_;
}

const std::string& HeldNameKeys::PersonKey(const std::string& name) const {
    Keys& keys = For(name);
    if (!keys.person) keys.person = PersonNameKey(name);
    return *keys.person;
}

const std::string& HeldNameKeys::WrittenKey(const std::string& name) const {
    Keys& keys = For(name);
    if (!keys.written) keys.written = WrittenNameKey(name);
    return *keys.written;
}
