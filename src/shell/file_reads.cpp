#include "shell/file_reads.hpp"

#include <gio/gunixinputstream.h>

#include <algorithm>

#include "shell/glib_owners.hpp"
#include "shell/page_dispatch.hpp"

namespace verdel::shell {

std::string PendingReads::add(core::OpenedFile file) {
    std::string ticket = new_page_key();
    if (reads_.size() >= kMaxPending) reads_.erase(reads_.begin());
    reads_.emplace_back(ticket, std::move(file));
    return ticket;
}

void PendingReads::serve(WebKitURISchemeRequest* request, const std::string& ticket) {
    // A page that did not ask for the file does not know its ticket.
    const auto found = std::ranges::find(reads_, ticket, &std::pair<std::string, core::OpenedFile>::first);
    if (found == reads_.end()) {
        const GUnique<GError> error{g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such read")};
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    auto stream = GPtr<GInputStream>::adopt(g_unix_input_stream_new(found->second.fd.release(), TRUE));
    reads_.erase(found);
    // The length is left open: the file may have changed since it was opened.
    auto response = GPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), -1));
    GUnique<SoupMessageHeaders> headers{soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE)};
    soup_message_headers_append(headers.get(), "Content-Type", "application/octet-stream");
    soup_message_headers_append(headers.get(), "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace verdel::shell
