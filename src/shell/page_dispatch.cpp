/*
 * Carries messages between the page and the host commands. make_page_channels() plants a key in
 * the page's top frame, own_request() accepts only messages that bring it back from the program's
 * origin, and run_host_command() prepares the named command and runs it inline or on a worker. In
 * both cases the answer leaves through a PendingReply on the main thread. A worker's job object is
 * the one thing both threads touch, and they do so in turn: the worker writes the result, then the
 * task's callback reads it.
 */
#include "shell/page_dispatch.hpp"

#include <sys/random.h>

#include <cstring>
#include <exception>
#include <utility>

#include "core/unicode.hpp"
#include "shell/web_view.hpp"

namespace verdel::shell {

namespace {

using nlohmann::json;

json message_json(JSCValue* value) {
    const GUnique<char> text{jsc_value_to_json(value, 0)};
    if (!text) return json{};
    // A page string may hold a lone surrogate (pasted, or from a broken
    // file); it arrives as U+FFFD rather than spoiling the whole request.
    return json::parse(core::json_with_paired_surrogates(text.get()), nullptr, false);
}

// One folder walk on GLib's worker pool, answered on the main thread.
struct WorkerJob {
    core::PreparedCommand command;
    // Optional so that the callback can empty it while the job itself lives on until the task
    // frees it.
    std::optional<PendingReply> reply;
    core::Result<std::string> result = core::Error{"the job did not run"};
};

void run_on_worker(core::PreparedCommand command, PendingReply reply) {
    // The callback runs in the main context that was current when the task was made, so this
    // function has to be called on the main thread.
    auto task = GPtr<GTask>::adopt(g_task_new(
        nullptr, nullptr,
        +[](GObject*, GAsyncResult* res, gpointer) {
            auto* job = static_cast<WorkerJob*>(g_task_get_task_data(G_TASK(res)));
            // Taken out of the job so that it goes here, on the main thread,
            // whichever thread lets the task go last.
            PendingReply reply = std::move(*job->reply);
            job->reply.reset();
            reply.settle_json_text(job->result);
        },
        nullptr));
    // The task owns the job from here and deletes it through destroy_data.
    g_task_set_task_data(task.get(), new WorkerJob{std::move(command), std::move(reply)},
                         destroy_data<WorkerJob>);
    // GLib keeps its own reference to the task while the thread runs, so the local one may end
    // with this function.
    g_task_run_in_thread(
        task.get(), +[](GTask* t, gpointer, gpointer data, GCancellable*) {
            auto* job = static_cast<WorkerJob*>(data);
            // An exception must not escape into GLib's C frames; it becomes an error result that
            // the page receives as a failure.
            try {
                job->result = job->command.run();
            } catch (const std::exception& e) {
                job->result = core::Error{std::string{"the folder job failed: "} + e.what()};
            }
            // The boolean only signals completion and is never read; the outcome travels in
            // job->result, which must be set before this call.
            g_task_return_boolean(t, TRUE);
        });
}

}  // namespace

std::string new_page_key() {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // If the kernel gives fewer than 16 bytes, the whole array is refilled from GLib's
        // generator.
        for (auto& b : bytes) b = static_cast<unsigned char>(g_random_int());
    }
    std::string key;
    for (const unsigned char b : bytes) {
        // High half first: the byte 0xaf gives 10 and 15, hence "af", and 16 bytes make 32 digits.
        key += "0123456789abcdef"[b >> 4];
        key += "0123456789abcdef"[b & 15];
    }
    return key;
}

GPtr<WebKitUserContentManager> make_page_channels(const std::string& key) {
    auto content = GPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    // The key is spliced in unescaped, so it must hold no quote or backslash, as the hex digits of
    // new_page_key() do not. A property defined this way is read-only and is not enumerated.
    const std::string key_script =
        "Object.defineProperty(window, '__verdelHostKey', {value: '" + key + "'});";
    const GUnique<WebKitUserScript> script{
        webkit_user_script_new(key_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)};
    webkit_user_content_manager_add_script(content.get(), script.get());
    webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "invoke", nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "shell", nullptr);
    return content;
}

std::optional<json> own_request(JSCValue* message, WebKitWebView* view, const std::string& key) {
    // The view has no URI until something is loaded, hence the null test below.
    const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
    if (uri == nullptr || std::strncmp(uri, kPageOrigin, std::strlen(kPageOrigin)) != 0) return std::nullopt;
    json request = message_json(message);
    if (!request.is_object()) return std::nullopt;
    const auto found = request.find("key");
    if (found == request.end() || !found->is_string() || found->get_ref<const std::string&>() != key) {
        return std::nullopt;
    }
    return request;
}

// `request` must be a JSON object, since value() throws on other types; own_request() returns
// nothing else.
void run_host_command(const json& request, core::HostContext& host, PendingReply reply) {
    const json name = request.value("name", json{});
    if (!name.is_string()) return reply.fail("invalid request: no command name");
    const json args = request.value("args", json::object());
    auto prepared = core::prepare_command(name.get<std::string>(), args, host);
    if (!prepared) {
        reply.fail(prepared.error());
    } else if (prepared->runs == core::Runs::on_worker) {
        run_on_worker(std::move(*prepared), std::move(reply));
    } else {
        reply.settle_json_text(prepared->run());
    }
}

}  // namespace verdel::shell
