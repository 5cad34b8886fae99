/*
 * Delivers one answer to a waiting page request. The settle functions branch into a value or an
 * error, and both ends take the WebKit reply out of the shared state before using it. An empty
 * slot therefore means "already answered", for every copy and for the destructor alike.
 */
#include "shell/pending_reply.hpp"

namespace verdel::shell {

// Takes references of its own to both objects, because the answer may come long after the message
// handler has returned.
PendingReply::State::State(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply(webkit_script_message_reply_ref(reply)), context(GPtr<JSCContext>::share(context)) {}

PendingReply::State::~State() {
    if (reply) webkit_script_message_reply_return_error_message(reply.get(), "the request ended unanswered");
}

PendingReply::PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : state_(std::make_shared<State>(reply, context)) {}

void PendingReply::answer(const nlohmann::json& value) { answer_json_text(json_text(value)); }

void PendingReply::answer_json_text(const std::string& text) {
    // Moving the reply out empties the shared slot, so a second answer returns at the next line.
    const GUnique<WebKitScriptMessageReply> reply = std::move(state_->reply);
    if (!reply) return;
    auto value = GPtr<JSCValue>::adopt(jsc_value_new_from_json(state_->context.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
}

void PendingReply::fail(const std::string& error) {
    const GUnique<WebKitScriptMessageReply> reply = std::move(state_->reply);
    if (reply) webkit_script_message_reply_return_error_message(reply.get(), error.c_str());
}

void PendingReply::settle(const core::Result<nlohmann::json>& result) {
    if (result) {
        answer(*result);
    } else {
        fail(result.error());
    }
}

void PendingReply::settle_json_text(const core::Result<std::string>& result) {
    if (result) {
        answer_json_text(*result);
    } else {
        fail(result.error());
    }
}

std::string json_text(const nlohmann::json& value) {
    // With the default handler dump() throws on invalid UTF-8; this one writes U+FFFD in its
    // place.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace verdel::shell
