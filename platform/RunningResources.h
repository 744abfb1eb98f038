#pragma once
// The running application's resources: a lookup of its tables by id, and its strings.

#include <optional>
#include <span>
#include <string_view>

#include "platform/ResourceTables.h"

namespace platform {

// The resources of the running application, null when none runs with any.
const res::ResourceSet* RunningResources();

// The entry with the id of one of its tables, for example FindResource(&res::ResourceSet::icons,
// 128); null when missing.
template <class T> const T* FindResource(std::span<const T> res::ResourceSet::*table, UINT id) {
    const res::ResourceSet* resources = RunningResources();
    return resources ? res::Find(resources->*table, id) : nullptr;
}

// The running application's string, nullopt when there is none (or no application runs).
std::optional<std::string_view> AppString(UINT nID);

} // namespace platform
