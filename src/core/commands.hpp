#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/startup.hpp"
#include "core/text_files.hpp"

namespace verdel::core {

// What the host commands may reach beyond their arguments.
struct HostContext {
    PendingOpen& pending;
    UserFolders folders;
    // Moves a path to the desktop trash; supplied by the platform layer.
    std::function<Result<void>(const std::string&)> trash;
    // Replaces the set of files watched for changes made outside the
    // program; supplied by the platform layer.
    std::function<void(const std::vector<std::string>&)> watch{};
};

enum class Runs { inline_now, on_worker };

// A validated request, ready to run where `runs` says. It answers the JSON
// text of its result, written where it runs (a walk's reply on the worker).
struct PreparedCommand {
    Runs runs;
    std::function<Result<std::string>()> run;
};

// Checks the name and the argument names and types; nothing of the command
// runs before this succeeds.
Result<PreparedCommand> prepare_command(std::string_view name, const nlohmann::json& args,
                                        HostContext& context);

}  // namespace verdel::core
