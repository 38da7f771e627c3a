// Reads the top level of one of our versioned JSON data files: an object whose "version" must be
// the one this build reads. Throws std::runtime_error with a reason that the caller reports with
// the file's name (input bindings, input scripts).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

inline nlohmann::json ParseVersionedObject(std::string_view text, int version) {
    nlohmann::json root = nlohmann::json::parse(text);
    if (!root.is_object()) throw std::runtime_error("the top level is not an object");
    auto found = root.find("version");
    if (found == root.end()) throw std::runtime_error("\"version\" is missing");
    if (!found->is_number_integer() || found->get<long long>() != version)
        throw std::runtime_error("unknown version " + found->dump() + " (this build reads version " +
                                 std::to_string(version) + ")");
    return root;
}

} // namespace platform
