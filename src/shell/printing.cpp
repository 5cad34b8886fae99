/*
 * Prints a web view on A4 and settles the page's reply when the job is over. The page setup is
 * common to both routes: a scripted answer supplies print settings for a PDF file, otherwise the
 * user chooses in the print dialog. Either route then hangs a heap-allocated job on the
 * operation's signals, which outlives the function call and frees itself at the end.
 */
#include "shell/printing.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "shell/dialogs.hpp"
#include "shell/glib_owners.hpp"

namespace verdel::shell {

void print_view(WebKitWebView* view, GtkWindow* parent, PendingReply reply) {
    auto operation = GPtr<WebKitPrintOperation>::adopt(webkit_print_operation_new(view));
    auto page = GPtr<GtkPageSetup>::adopt(gtk_page_setup_new());
    const GUnique<GtkPaperSize> a4{gtk_paper_size_new(GTK_PAPER_NAME_A4)};
    gtk_page_setup_set_paper_size(page.get(), a4.get());
    // The engine lays pages out inside these margins and ignores the page
    // rule's own, so they repeat the print stylesheet's: 35 mm on top, 30 mm
    // elsewhere.
    gtk_page_setup_set_top_margin(page.get(), 35, GTK_UNIT_MM);
    gtk_page_setup_set_left_margin(page.get(), 30, GTK_UNIT_MM);
    gtk_page_setup_set_right_margin(page.get(), 30, GTK_UNIT_MM);
    gtk_page_setup_set_bottom_margin(page.get(), 30, GTK_UNIT_MM);
    webkit_print_operation_set_page_setup(operation.get(), page.get());

    if (ScriptedDialogs::active()) {
        auto target = ScriptedDialogs::next("print", nlohmann::json::object());
        // Returning here or below, before the job is made, leaves nothing to free by hand.
        if (!target) return reply.fail(target.error());
        // A scripted answer that is not a string, such as null, stands for a cancelled dialog.
        if (!target->is_string()) return reply.answer(nullptr);
        auto settings = GPtr<GtkPrintSettings>::adopt(gtk_print_settings_new());
        // The output setting takes a URI, and the conversion accepts only an absolute path, so the
        // scripted target has to be one.
        const GUnique<char> uri{g_filename_to_uri(target->get<std::string>().c_str(), nullptr, nullptr)};
        gtk_print_settings_set_printer(settings.get(), "Print to File");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
        webkit_print_operation_set_print_settings(operation.get(), settings.get());
    } else if (webkit_print_operation_run_dialog(operation.get(), parent) ==
               WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
        return reply.answer(nullptr);
    }
    // The job keeps the operation until it ends with "finished", after
    // "failed" when printing failed; the reply takes the first of the two.
    struct PrintJob {
        GPtr<WebKitPrintOperation> operation;
        PendingReply reply;
    };
    // The job and the operation hold each other, which keeps both alive after this function
    // returns; the "finished" handler breaks the circle.
    auto* job = new PrintJob{operation, std::move(reply)};
    g_signal_connect(operation.get(), "failed",
                     G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                         static_cast<PrintJob*>(data)->reply.fail(error->message);
                     }),
                     job);
    g_signal_connect(operation.get(), "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                         // Deletes the job on leaving the handler, and with it the job's reference
                         // to the operation.
                         const std::unique_ptr<PrintJob> finished{static_cast<PrintJob*>(data)};
                         // After a failure this null is ignored, because the reply has already
                         // been given.
                         finished->reply.answer(nullptr);
                     }),
                     job);
    // An accepted dialog has already started the printing, so only the scripted route starts it
    // here.
    if (ScriptedDialogs::active()) webkit_print_operation_print(operation.get());
}

}  // namespace verdel::shell
