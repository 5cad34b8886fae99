#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/result.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

// The answer to one request of the page, given exactly once: a value or an
// error text. Copies share the one answer, so a callback may hold it; when the
// last copy goes unanswered the page is told so with an error, and its promise
// never waits forever. Later answers are ignored.
class PendingReply {
  public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context);

    void answer(const nlohmann::json& value);
    // An answer already written as JSON text.
    void answer_json_text(const std::string& text);
    void fail(const std::string& error);
    void settle(const core::Result<nlohmann::json>& result);
    void settle_json_text(const core::Result<std::string>& result);

  private:
    struct State {
        State(WebKitScriptMessageReply* reply, JSCContext* context);
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State();

        GUnique<WebKitScriptMessageReply> reply;
        GPtr<JSCContext> context;
    };
    std::shared_ptr<State> state_;
};

// JSON text of a value; names on this platform need not be UTF-8, and such
// bytes never abort an answer.
std::string json_text(const nlohmann::json& value);

}  // namespace verdel::shell
