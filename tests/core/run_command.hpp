#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/commands.hpp"
#include "core/result.hpp"

// Runs a host command as the page would: checked, run, its answer parsed.
inline verdel::core::Result<nlohmann::json> run_command(std::string_view name, const nlohmann::json& args,
                                                        verdel::core::HostContext& context) {
    auto prepared = verdel::core::prepare_command(name, args, context);
    if (!prepared) return verdel::core::Error{prepared.error()};
    auto answer = prepared->run();
    if (!answer) return verdel::core::Error{answer.error()};
    return nlohmann::json::parse(*answer);
}
