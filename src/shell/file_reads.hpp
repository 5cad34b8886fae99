#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text_files.hpp"

namespace verdel::shell {

// Files opened for the page and not yet fetched: each streams to the page
// once through the "app" scheme at "read/<ticket>", so the page can show its
// progress and never holds a second copy as JSON.
class PendingReads {
  public:
    // Keeps `file` until it is fetched and answers its ticket; past
    // `kMaxPending` files the oldest is dropped.
    std::string add(core::OpenedFile file);

    // Answers the request for a ticket's file with its bytes, or with an
    // error when no such read is pending; a ticket is served once.
    void serve(WebKitURISchemeRequest* request, const std::string& ticket);

    static constexpr std::size_t kMaxPending = 8;

  private:
    std::vector<std::pair<std::string, core::OpenedFile>> reads_;
};

}  // namespace verdel::shell
