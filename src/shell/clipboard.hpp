#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace verdel::shell {

using ClipboardDone = std::function<void(core::Result<nlohmann::json>)>;

// Reads the image on the desktop clipboard and answers {mime, base64}, or
// null when it holds none. An image offered in a type the page can show is
// answered with its own bytes; any other picture GDK can load (a bitmap
// without a web type) is answered as PNG. Answers on the main thread.
void read_clipboard_image(ClipboardDone done);

// Reads the HTML on the desktop clipboard as it was put there, as UTF-8, or
// null when it holds none. The engine's own reading of a large page checks
// and rewrites it first, which holds the page up for seconds.
void read_clipboard_html(ClipboardDone done);

}  // namespace verdel::shell
