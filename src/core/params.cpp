/*
 * Checks the JSON arguments of a request against a list of parameters before they are used. A
 * first pass settles presence and JSON type, and a second looks into the strings of paths and
 * names. The first problem found ends the check and becomes the error text.
 */
#include "core/params.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace verdel::core {

namespace {

using nlohmann::json;

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::boolean:
            return "a boolean";
        case Kind::number:
            return "a number";
        case Kind::object:
            return "an object";
        case Kind::array:
            return "an array";
        case Kind::paths:
            return "an array of strings";
        case Kind::texts:
            return "a string or an array of strings";
        // These three kinds are all plain strings in JSON and share the answer after the switch;
        // has_kind groups them the same way.
        case Kind::text:
        case Kind::path:
        case Kind::name:
            break;
    }
    return "a string";
}

// An empty array passes, since all_of holds for no elements.
bool all_strings(const json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
}

bool has_kind(const json& value, Kind kind) {
    switch (kind) {
        case Kind::boolean:
            return value.is_boolean();
        case Kind::number:
            return value.is_number();
        case Kind::object:
            return value.is_object();
        case Kind::array:
            return value.is_array();
        case Kind::paths:
            return all_strings(value);
        case Kind::texts:
            return value.is_string() || all_strings(value);
        case Kind::text:
        case Kind::path:
        case Kind::name:
            break;
    }
    return value.is_string();
}

// The refusal of a path or name argument, or nothing when it is usable.
// A relative path would be read against whatever folder the program runs
// in, not the one the user sees.
std::optional<std::string> refusal(const std::string& value, Kind kind) {
    // The length-aware search sees a NUL anywhere in the string. An empty name passes here; only a
    // path must be non-empty and start with "/".
    if (value.find('\0') != std::string::npos) return "パスや名前に NUL 文字は使えません";
    if (kind == Kind::path && value.empty()) return "パスが空です";
    if (kind == Kind::path && !value.starts_with('/')) return "パスは絶対パスで指定してください";
    return std::nullopt;
}

}  // namespace

Result<void> check_args(std::string_view what, const std::vector<Param>& params, const json& args) {
    if (!args.is_object()) return Error{"invalid args for " + std::string{what} + ": expected an object"};
    for (const Param& param : params) {
        const auto member = args.find(param.name);
        // A null member counts as absent, so it is skipped for an optional parameter and reported
        // as missing for a required one.
        if (member == args.end() || member->is_null()) {
            if (param.optional) continue;
            return Error{std::string{what} + " missing required key " + param.name};
        }
        if (!has_kind(*member, param.kind)) {
            return Error{"invalid args `" + std::string{param.name} + "` for " + std::string{what} +
                         ": expected " + kind_name(param.kind)};
        }
    }
    // Runs only after every present member has passed has_kind, because get_ref throws when the
    // JSON value is not a string.
    for (const Param& param : params) {
        const auto member = args.find(param.name);
        if (member == args.end() || member->is_null()) continue;
        if (param.kind == Kind::paths) {
            for (const json& path : *member) {
                // Each element is held to the rules of a single path, so ["/a", "b"] is refused
                // for its relative second entry.
                if (auto refused = refusal(path.get_ref<const std::string&>(), Kind::path)) {
                    return Error{std::move(*refused)};
                }
            }
        } else if (param.kind == Kind::path || param.kind == Kind::name) {
            if (auto refused = refusal(member->get_ref<const std::string&>(), param.kind)) {
                return Error{std::move(*refused)};
            }
        }
    }
    return {};
}

}  // namespace verdel::core
