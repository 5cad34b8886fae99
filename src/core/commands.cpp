#include "core/commands.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/app_data.hpp"
#include "core/file_watch.hpp"
#include "core/fs_ops.hpp"
#include "core/images.hpp"
#include "core/walks.hpp"

namespace verdel::core {

namespace {

using nlohmann::json;
// Records keep their members in the order they are declared in.
using Reply = nlohmann::ordered_json;

// `path` is a full path and `name` a name or part of one: neither may hold a
// NUL, which the system would take as the end of the text. `paths` is a list
// of full paths.
enum class Kind { text, path, name, boolean, paths };

struct Param {
    const char* name;
    Kind kind;
};

// Arguments of a request whose members were checked against the command's
// parameter list.
class Args {
  public:
    explicit Args(const json& object) : object_(object) {}
    std::string text(const char* name) const { return object_.at(name).get<std::string>(); }
    bool flag(const char* name) const { return object_.at(name).get<bool>(); }
    std::vector<std::string> texts(const char* name) const {
        return object_.at(name).get<std::vector<std::string>>();
    }

  private:
    const json& object_;
};

using Handler = Result<std::string> (*)(const Args&, HostContext&);

struct Command {
    const char* name;
    Runs runs;
    std::vector<Param> params;
    Handler handler;
};

std::string text_of(const Reply& reply) {
    // File names on this platform need not be UTF-8; never let one abort a reply.
    return reply.dump(-1, ' ', false, Reply::error_handler_t::replace);
}

Result<std::string> to_json(Result<void> r) {
    if (!r) return Error{r.error()};
    return text_of(Reply(nullptr));
}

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

Result<std::string> to_json(Result<std::optional<std::string>> r) {
    if (!r) return Error{r.error()};
    return text_of(*r ? Reply(std::move(**r)) : Reply(nullptr));
}

Result<std::string> to_json(Result<ImageData> r) {
    if (!r) return Error{r.error()};
    return text_of(Reply{{"mime", std::move(r->mime)}, {"base64", std::move(r->base64)}});
}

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
             return text_of(file_stamps(a.texts("paths")));
         }},
        {"watch_files",
         Runs::inline_now,
         {{"paths", Kind::paths}},
         [](const Args& a, HostContext& c) -> Result<std::string> {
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

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::boolean:
            return "a boolean";
        case Kind::paths:
            return "an array of strings";
        default:
            return "a string";
    }
}

bool has_kind(const json& value, Kind kind) {
    switch (kind) {
        case Kind::boolean:
            return value.is_boolean();
        case Kind::paths:
            return value.is_array() &&
                   std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_string(); });
        default:
            return value.is_string();
    }
}

// The refusal of a path or name argument, or nothing when it is usable.
// A relative path would be read against whatever folder the program runs
// in, not the one the user sees.
std::optional<std::string> refusal(const std::string& value, Kind kind) {
    if (kind != Kind::path && kind != Kind::name) return std::nullopt;
    if (value.find('\0') != std::string::npos) return "パスや名前に NUL 文字は使えません";
    if (kind == Kind::path && value.empty()) return "パスが空です";
    if (kind == Kind::path && !value.starts_with('/')) return "パスは絶対パスで指定してください";
    return std::nullopt;
}

}  // namespace

Result<PreparedCommand> prepare_command(std::string_view name, const json& args, HostContext& context) {
    const auto& table = command_table();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return name == c.name; });
    if (found == table.end()) return Error{"command " + std::string{name} + " not found"};
    const Command& command = *found;
    if (!args.is_object()) {
        return Error{"invalid args for command " + std::string{name} + ": expected an object"};
    }
    for (const Param& param : command.params) {
        const auto member = args.find(param.name);
        if (member == args.end() || member->is_null()) {
            return Error{"command " + std::string{name} + " missing required key " + param.name};
        }
        if (!has_kind(*member, param.kind)) {
            return Error{"invalid args `" + std::string{param.name} + "` for command " + std::string{name} +
                         ": expected " + kind_name(param.kind)};
        }
    }
    for (const Param& param : command.params) {
        if (param.kind == Kind::boolean) continue;
        const json& value = args.at(param.name);
        if (param.kind == Kind::paths) {
            for (const json& path : value) {
                if (auto refused = refusal(path.get_ref<const std::string&>(), Kind::path)) {
                    return Error{std::move(*refused)};
                }
            }
        } else if (auto refused = refusal(value.get_ref<const std::string&>(), param.kind)) {
            return Error{std::move(*refused)};
        }
    }
    // The request's arguments are copied so that a worker can outlive it.
    return PreparedCommand{
        command.runs, [handler = command.handler, args, &context] { return handler(Args{args}, context); }};
}

}  // namespace verdel::core
