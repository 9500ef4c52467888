#include "core/engine/branch.h"

#include <algorithm>

#include "core/engine/peeling_element.h"

void branch::push_front(peeling_element* e) {
    elements.insert(elements.begin(), e);
    e->owner = this;
}

void branch::remove(peeling_element* e) {
    auto it = std::find(elements.begin(), elements.end(), e);
    if (it != elements.end()) elements.erase(it);
    if (e->owner == this) e->owner = nullptr;
}

void branch::clear_observations() {
    for (peeling_element* e : elements) e->clear_observations();
}

void branch::reorder() {
    bool passed_untyped = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        peeling_element* e = elements[i];
        if (!e->is_typed())
            passed_untyped = true;
        else if (passed_untyped)
            std::rotate(elements.begin(), elements.begin() + i, elements.begin() + i + 1);
    }
}

double branch::execute_from(system_context& ctx, std::size_t i) const {
    if (i >= elements.size()) return 1.0;
    return elements[i]->execute(ctx, *this, i);
}
