/*
 * Answers the page's requests for window, dialog, zoom, printing, clipboard and file reading
 * services. run_shell_service() looks the name up in a static table, checks the arguments against
 * that entry's parameters and only then calls its handler. Handlers keep no state of their own:
 * they work on the window, view and other things reached through the ShellTarget. Some answer at
 * once, while dialogs, clipboard reads and printing pass the reply on to be settled later. A new
 * service needs only a new table entry.
 */
#include "shell/shell_services.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/params.hpp"
#include "core/text_files.hpp"
#include "shell/clipboard.hpp"
#include "shell/dialogs.hpp"
#include "shell/printing.hpp"
#include "shell/web_view.hpp"

namespace verdel::shell {

namespace {

using core::Kind;
using nlohmann::json;

using Handler = void (*)(const json& args, const ShellTarget& target, PendingReply reply);

// One row of the table: the name the page asks for, the parameters checked before the call, and
// the handler. The handler is a plain function pointer, so its lambda cannot capture anything;
// whatever it needs must come through its arguments.
struct Service {
    const char* name;
    std::vector<core::Param> params;
    Handler run;
};

// Gives empty text for an argument that is absent or not a string, so callers need no test of
// their own.
std::string text_arg(const json& args, const char* name) {
    const auto found = args.find(name);
    return found != args.end() && found->is_string() ? found->get<std::string>() : "";
}

void show(const char* kind, const json& args, const ShellTarget& target, PendingReply reply) {
    // The callback keeps a copy of the reply, which shares the one answer. If the dialog code
    // drops the callback without calling it, the last copy's end still sends the page an error.
    show_dialog(target.window, kind, args,
                [reply](core::Result<json> result) mutable { reply.settle(result); });
}

const std::vector<Service>& service_table() {
    // Built on the first call and kept for the life of the process, so iterators into it stay
    // valid.
    static const std::vector<Service> table{
        {"app_version",
         {},
         [](const json&, const ShellTarget&, PendingReply reply) { reply.answer(VERDEL_VERSION); }},
        {"path_separator",
         {},
         [](const json&, const ShellTarget&, PendingReply reply) { reply.answer(G_DIR_SEPARATOR_S); }},
        {"window_minimize",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             gtk_window_iconify(target.window);
             // A null answer only says that the request was passed on; the window manager carries
             // it out in its own time.
             reply.answer(nullptr);
         }},
        {"window_toggle_maximize",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             if (gtk_window_is_maximized(target.window)) {
                 gtk_window_unmaximize(target.window);
             } else {
                 gtk_window_maximize(target.window);
             }
             reply.answer(nullptr);
         }},
        {"window_is_maximized",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             // GTK's gboolean is an int, so without the cast the page would get the number 1 or 0
             // instead of true or false.
             reply.answer(static_cast<bool>(gtk_window_is_maximized(target.window)));
         }},
        {"window_close",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             // Answered first, so that the page has its reply before the close request can start
             // taking the window down.
             reply.answer(nullptr);
             target.request_close();
         }},
        {"window_destroy",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             // The answer has to go out before the window, and the widgets inside it, are
             // destroyed.
             reply.answer(nullptr);
             gtk_widget_destroy(GTK_WIDGET(target.window));
         }},
        {"window_set_title",
         {{"title", Kind::text}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             gtk_window_set_title(target.window, text_arg(args, "title").c_str());
             reply.answer(nullptr);
         }},
        {"window_start_drag",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             // The request comes as a script message with no GDK event attached, so the pointer's
             // present position is asked of the device. Both calls use root window coordinates, so
             // x and y need no conversion.
             GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(target.window));
             GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
             int x = 0, y = 0;
             gdk_device_get_position(pointer, nullptr, &x, &y);
             // The 1 is the primary mouse button, the one whose release ends the move.
             gtk_window_begin_move_drag(target.window, 1, x, y, GDK_CURRENT_TIME);
             reply.answer(nullptr);
         }},
        {"set_zoom",
         {{"factor", Kind::number}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             // at() and get() throw on a missing or mistyped value; the argument check in
             // run_shell_service() comes before this and rules that out.
             const double factor = args.at("factor").get<double>();
             // Written as a negation so that NaN is refused along with 0 and negative factors; 1.5
             // passes.
             if (!(factor > 0)) return reply.fail("invalid zoom factor");
             webkit_web_view_set_zoom_level(target.view, factor);
             reply.answer(nullptr);
         }},
        {"dialog_open",
         {{"title", Kind::text, true},
          {"defaultPath", Kind::text, true},
          {"filters", Kind::array, true},
          {"directory", Kind::boolean, true}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             // One service covers two dialog kinds: only a literal true selects the folder dialog,
             // and an absent "directory" means "open".
             show(args.value("directory", json(false)) == true ? "folder" : "open", args, target,
                  std::move(reply));
         }},
        {"dialog_save",
         {{"title", Kind::text, true},
          {"defaultPath", Kind::text, true},
          {"filters", Kind::array, true},
          {"ending", Kind::object, true},
          {"overwrite", Kind::object, true}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             show("save", args, target, std::move(reply));
         }},
        {"dialog_message",
         {{"message", Kind::text},
          {"title", Kind::text, true},
          {"kind", Kind::text, true},
          {"buttons", Kind::texts, true}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             show("message", args, target, std::move(reply));
         }},
        // The page's own words for the message shown when it keeps crashing,
        // in the language it shows.
        {"set_crash_notice",
         {{"title", Kind::text}, {"message", Kind::text}, {"reload", Kind::text}, {"quit", Kind::text}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             // The notice is replaced as a whole, so nothing of an earlier one remains.
             target.crash_notice = json::object();
             for (const char* field : {"title", "message", "reload", "quit"}) {
                 target.crash_notice[field] = text_arg(args, field);
             }
             reply.answer(nullptr);
         }},
        // A file to be read through the page's own scheme, its bytes
        // streamed rather than sent as one message.
        {"open_read",
         {{"path", Kind::path}},
         [](const json& args, const ShellTarget& target, PendingReply reply) {
             auto opened = core::open_for_reading(args.at("path").get<std::string>());
             if (!opened) return reply.fail(opened.error());
             // Read before the next line moves the opened file away.
             const auto size = opened->size;
             // The pending list is bounded: with eight files waiting, a ninth request drops the
             // first, and its URL then answers with an error.
             const std::string ticket = target.reads.add(std::move(*opened));
             // The size lets the page measure its progress, as the streamed response itself states
             // no length. It is the size at opening, so the bytes that arrive may differ from it.
             reply.answer(json{{"url", std::string{kPageOrigin} + "read/" + ticket}, {"size", size}});
         }},
        {"print",
         {},
         [](const json&, const ShellTarget& target, PendingReply reply) {
             // The reply is moved along and settled by print_view(), at the latest when the print
             // job finishes.
             print_view(target.view, target.window, std::move(reply));
         }},
        {"clipboard_image",
         {},
         [](const json&, const ShellTarget&, PendingReply reply) {
             read_clipboard_image([reply](core::Result<json> result) mutable { reply.settle(result); });
         }},
        {"clipboard_html",
         {},
         [](const json&, const ShellTarget&, PendingReply reply) {
             read_clipboard_html([reply](core::Result<json> result) mutable { reply.settle(result); });
         }},
    };
    return table;
}

}  // namespace

void run_shell_service(const json& request, const ShellTarget& target, PendingReply reply) {
    // A name that is missing or of another type does not throw; it ends in the unknown service
    // error below.
    const json name_value = request.value("name", json{});
    const std::string name = name_value.is_string() ? name_value.get<std::string>() : "";
    const auto& table = service_table();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Service& s) { return name == s.name; });
    if (found == table.end()) return reply.fail("unknown shell service: " + name);
    const json args = request.value("args", json::object());
    // Must stay ahead of the call: handlers read required arguments with at() and rely on their
    // presence and type. The service's name goes along as the label for the check.
    if (auto checked = core::check_args("shell service " + name, found->params, args); !checked) {
        return reply.fail(checked.error());
    }
    found->run(args, target, std::move(reply));
}

}  // namespace verdel::shell
