#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace verdel::core {

// What a request's parameter must hold. A `path` is a full path and a `name`
// a name or part of one: neither may hold a NUL, which the system would take
// as the end of the text. `paths` is a list of full paths, `array` a list of
// anything, `texts` a string or a list of strings.
enum class Kind { text, path, name, boolean, number, object, array, paths, texts };

struct Param {
    const char* name;
    Kind kind;
    // May be absent or null; a required parameter may be neither.
    bool optional = false;
};

// Checks a request's arguments against its parameters, all kinds first, then
// the paths and names; `what` names the request in the error, such as
// "command read_text_file". Members without a parameter are let through.
Result<void> check_args(std::string_view what, const std::vector<Param>& params, const nlohmann::json& args);

}  // namespace verdel::core
