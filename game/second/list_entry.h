// Scene lists of the second scene are indexed by the level index and the bus number. A list that is too
// short or holds an empty entry is a fault of the scene file: the error names the list and the entry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace game::second {

template <class T>
T& listEntry(const std::vector<engine::Ref<T>>& list, int index, const char* owner, const char* field) {
    std::string name = std::string(owner) + "." + field;
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw engine::MissingReference(name + " has no entry " + std::to_string(index) + " (it holds " +
                                       std::to_string(list.size()) + ")");
    T* target = list[static_cast<std::size_t>(index)].get();
    if (!target) throw engine::MissingReference(name + "[" + std::to_string(index) + "] refers to nothing");
    return *target;
}

}  // namespace game::second
