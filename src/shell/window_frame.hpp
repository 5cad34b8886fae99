#pragma once

#include <gtk/gtk.h>

namespace verdel::shell {

// The program's one window around `content`: 1200 × 800, at least 720 × 480,
// without a native frame. Since there is no frame, the window is resized from
// a thin band along the edges of `content`, taken before the page sees the
// press. The window belongs to GTK once shown; destroying it ends it.
GtkWindow* make_frameless_window(GtkWidget* content);

}  // namespace verdel::shell
