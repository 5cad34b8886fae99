/*
 * Checks check_args, which holds a JSON request against a list of named, typed parameters and
 * answers either success or one error text. One table drives the test: each row pairs a request
 * with its expected text, and all rows share the same parameter list. The caller's name, here
 * "service s", appears in the texts about missing keys and wrong kinds, while the path error
 * stands without it.
 */
#include "core/params.hpp"

#include <gtest/gtest.h>

#include <tuple>

using namespace verdel::core;
using nlohmann::json;

namespace {

// The parameters of a dialog-like request: one required text, optional
// members of the other kinds.
const std::vector<Param> kParams{
    {"message", Kind::text},           {"factor", Kind::number, true}, {"ending", Kind::object, true},
    {"filters", Kind::array, true},    {"buttons", Kind::texts, true}, {"directory", Kind::boolean, true},
    {"defaultPath", Kind::path, true},
};

TEST(CheckArgs, OptionalMembersMayBeAbsentOrNullButNeverOfAnotherKind) {
    // An empty text marks a request that must pass. Null counts as absent, so a null factor passes
    // while a null message is missing, and a member that is not in the list, such as unlisted, is
    // ignored.
    const std::vector<std::tuple<json, std::string>> cases{
        {{{"message", "m"}}, ""},
        {{{"message", "m"}, {"factor", nullptr}, {"buttons", nullptr}, {"unlisted", 1}}, ""},
        {{{"message", "m"}, {"factor", 1.5}, {"ending", json::object()}, {"filters", {1, "a"}}}, ""},
        {{{"message", "m"}, {"buttons", "okCancel"}}, ""},
        {{{"message", "m"}, {"buttons", {"Yes", "No"}}, {"directory", true}, {"defaultPath", "/tmp"}}, ""},
        {json::object(), "service s missing required key message"},
        {{{"message", nullptr}}, "service s missing required key message"},
        {{{"message", 1}}, "invalid args `message` for service s: expected a string"},
        {{{"message", "m"}, {"factor", "2"}}, "invalid args `factor` for service s: expected a number"},
        {{{"message", "m"}, {"ending", {1}}}, "invalid args `ending` for service s: expected an object"},
        {{{"message", "m"}, {"filters", "md"}}, "invalid args `filters` for service s: expected an array"},
        {{{"message", "m"}, {"buttons", {"Yes", 2}}},
         "invalid args `buttons` for service s: expected a string or an array of strings"},
        {{{"message", "m"}, {"directory", "yes"}},
         "invalid args `directory` for service s: expected a boolean"},
        {{{"message", "m"}, {"defaultPath", "notes"}}, "パスは絶対パスで指定してください"},
        // Every kind is checked before any path is looked at.
        {{{"message", 1}, {"defaultPath", ""}}, "invalid args `message` for service s: expected a string"},
        {json::array(), "invalid args for service s: expected an object"},
    };
    for (const auto& [args, error] : cases) {
        const auto checked = check_args("service s", kParams, args);
        // Success is turned into the empty text, so passing and failing rows share one comparison.
        EXPECT_EQ(checked ? "" : checked.error(), error) << args.dump();
    }
}

}  // namespace
