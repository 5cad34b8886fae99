/*
 * Turns a named request with JSON arguments into a call of a core function, and its result into
 * JSON text. prepare_command finds the row in command_table, checks the arguments against its
 * parameter list and returns a closure; the handler runs only when the caller invokes that.
 * Handlers read their arguments through Args, which relies on the check, and most results become
 * text in the to_json overloads. A failed call stays an Error value instead of becoming JSON.
 */
#include "core/commands.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/app_data.hpp"
#include "core/file_watch.hpp"
#include "core/fs_ops.hpp"
#include "core/images.hpp"
#include "core/params.hpp"
#include "core/walks.hpp"

namespace verdel::core {

namespace {

using nlohmann::json;
// Records keep their members in the order they are declared in.
using Reply = nlohmann::ordered_json;

// Arguments of a request whose members were checked against the command's
// parameter list.
class Args {
  public:
    // Only a reference is kept, so the JSON object must outlive this wrapper.
    explicit Args(const json& object) : object_(object) {}
    // at() and get() throw on a missing member or a wrong type, so the name and type asked for
    // here must agree with the parameter list of the command's row.
    std::string text(const char* name) const { return object_.at(name).get<std::string>(); }
    bool flag(const char* name) const { return object_.at(name).get<bool>(); }
    std::vector<std::string> texts(const char* name) const {
        return object_.at(name).get<std::vector<std::string>>();
    }

  private:
    const json& object_;
};

using Handler = Result<std::string> (*)(const Args&, HostContext&);

// One row of the table. The compiler does not compare params with what the handler reads, so a
// parameter renamed in one place must be renamed in the other, or the lookup in Args throws when
// the command runs.
struct Command {
    const char* name;
    Runs runs;
    std::vector<Param> params;
    Handler handler;
};

// The arguments ask for compact output (-1) with non-ASCII characters left unescaped (false).
// Bytes that are not valid UTF-8 become the replacement character, where the default error handler
// would throw.
std::string text_of(const Reply& reply) {
    // File names on this platform need not be UTF-8; never let one abort a reply.
    return reply.dump(-1, ' ', false, Reply::error_handler_t::replace);
}

// A success without a value is answered as null.
Result<std::string> to_json(Result<void> r) {
    if (!r) return Error{r.error()};
    return text_of(Reply(nullptr));
}

// Serves the results that a Reply can be built from directly. The plain overloads for the other
// result types win over this template when both match.
template <class T>
Result<std::string> to_json(Result<T> r) {
    if (!r) return Error{r.error()};
    return text_of(Reply(std::move(*r)));
}

// The walks' replies can be large: written straight from their records, or
// during the walk itself.
Result<std::string> to_json(Result<std::vector<SearchHit>> r) {
    if (!r) return Error{r.error()};
    return hits_json(*r);
}

// The outer layer tells failure, the inner one absence: a missing file is answered as null and an
// empty one as "", so the page can tell them apart.
Result<std::string> to_json(Result<std::optional<std::string>> r) {
    if (!r) return Error{r.error()};
    return text_of(*r ? Reply(std::move(**r)) : Reply(nullptr));
}

Result<std::string> to_json(Result<ImageData> r) {
    if (!r) return Error{r.error()};
    // A braced list of pairs that each start with a string becomes a JSON object, here with "mime"
    // before "base64".
    return text_of(Reply{{"mime", std::move(r->mime)}, {"base64", std::move(r->base64)}});
}

// Built once, on the first call, and never changed afterwards, so references to its rows stay
// valid. The handlers capture nothing, which lets them convert to the plain function pointer in
// Handler. The two on_worker rows, read_dir_tree and search_dir, leave HostContext untouched; a
// new worker command that uses it would share that state with the commands run inline.
const std::vector<Command>& command_table() {
    static const std::vector<Command> table{
        {"read_text_file",
         Runs::inline_now,
         {{"path", Kind::path}},
         [](const Args& a, HostContext&) { return to_json(read_text_file(a.text("path"))); }},
        {"write_text_file",
         Runs::inline_now,
         {{"path", Kind::path}, {"contents", Kind::text}},
         [](const Args& a, HostContext&) {
             return to_json(write_text_file(a.text("path"), a.text("contents")));
         }},
        {"take_opened_file",
         Runs::inline_now,
         {},
         [](const Args&, HostContext& c) -> Result<std::string> {
             // The reply is the path, or null when none is waiting.
             auto path = c.pending.take();
             return text_of(path ? Reply(*path) : Reply(nullptr));
         }},
        {"default_save_dir",
         Runs::inline_now,
         {},
         [](const Args&, HostContext& c) { return to_json(default_save_dir(c.folders)); }},
        {"save_settings_file",
         Runs::inline_now,
         {{"contents", Kind::text}},
         [](const Args& a, HostContext& c) {
             return to_json(save_settings_file(c.folders, a.text("contents")));
         }},
        {"load_settings_file",
         Runs::inline_now,
         {},
         [](const Args&, HostContext& c) { return to_json(load_settings_file(c.folders)); }},
        {"save_session",
         Runs::inline_now,
         {{"contents", Kind::text}},
         [](const Args& a, HostContext& c) { return to_json(save_session(c.folders, a.text("contents"))); }},
        {"load_session",
         Runs::inline_now,
         {},
         [](const Args&, HostContext& c) { return to_json(load_session(c.folders)); }},
        {"save_draft",
         Runs::inline_now,
         {{"contents", Kind::text}},
         [](const Args& a, HostContext& c) { return to_json(save_draft(c.folders, a.text("contents"))); }},
        {"load_draft",
         Runs::inline_now,
         {},
         [](const Args&, HostContext& c) { return to_json(load_draft(c.folders)); }},
        {"create_file",
         Runs::inline_now,
         {{"dir", Kind::path}, {"name", Kind::name}},
         [](const Args& a, HostContext&) { return to_json(create_file(a.text("dir"), a.text("name"))); }},
        {"create_folder",
         Runs::inline_now,
         {{"dir", Kind::path}, {"name", Kind::name}},
         [](const Args& a, HostContext&) { return to_json(create_folder(a.text("dir"), a.text("name"))); }},
        {"rename_path",
         Runs::inline_now,
         {{"from", Kind::path}, {"name", Kind::name}},
         [](const Args& a, HostContext&) { return to_json(rename_path(a.text("from"), a.text("name"))); }},
        {"trash_path",
         Runs::inline_now,
         {{"path", Kind::path}},
         [](const Args& a, HostContext& c) { return to_json(trash_path(c.trash, a.text("path"))); }},
        {"save_image_file",
         Runs::inline_now,
         {{"dir", Kind::path}, {"stem", Kind::name}, {"ext", Kind::name}, {"dataBase64", Kind::text}},
         [](const Args& a, HostContext&) {
             return to_json(
                 save_image_file(a.text("dir"), a.text("stem"), a.text("ext"), a.text("dataBase64")));
         }},
        {"read_image_file",
         Runs::inline_now,
         {{"path", Kind::path}},
         [](const Args& a, HostContext&) { return to_json(read_image_file(a.text("path"))); }},
        {"read_dir_tree",
         Runs::on_worker,
         {{"path", Kind::path}, {"showAll", Kind::boolean}},
         [](const Args& a, HostContext&) { return read_tree_json(a.text("path"), a.flag("showAll")); }},
        {"file_stamps",
         Runs::inline_now,
         {{"paths", Kind::paths}},
         [](const Args& a, HostContext&) -> Result<std::string> {
             // A path that cannot be looked at gets an error record of its own, so one bad path
             // does not fail the whole request.
             return text_of(file_stamps(a.texts("paths")));
         }},
        {"watch_files",
         Runs::inline_now,
         {{"paths", Kind::paths}},
         [](const Args& a, HostContext& c) -> Result<std::string> {
             // Calling an empty std::function would throw, so a host that supplies no watcher is
             // answered with an error.
             if (!c.watch) return Error{"watching files is not available"};
             c.watch(a.texts("paths"));
             return text_of(Reply(nullptr));
         }},
        {"search_dir",
         Runs::on_worker,
         {{"dir", Kind::path}, {"query", Kind::text}},
         [](const Args& a, HostContext&) { return to_json(search_dir(a.text("dir"), a.text("query"))); }},
    };
    return table;
}

}  // namespace

Result<PreparedCommand> prepare_command(std::string_view name, const json& args, HostContext& context) {
    const auto& table = command_table();
    // The names are compared whole and with case.
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return name == c.name; });
    if (found == table.end()) return Error{"command " + std::string{name} + " not found"};
    const Command& command = *found;
    // The command's name goes along as the subject for the check's error text.
    if (auto checked = check_args("command " + std::string{name}, command.params, args); !checked) {
        return Error{std::move(checked.error())};
    }
    // The request's arguments are copied so that a worker can outlive it.
    return PreparedCommand{
        command.runs, [handler = command.handler, args, &context] { return handler(Args{args}, context); }};
}

}  // namespace verdel::core
