/*
 * Builds the program's window without a native frame and stands in for the resize borders that
 * this takes away. The handlers sit on the content widget, and both ask edge_at about the pointer:
 * a press in the band starts a resize run by the window manager, and a motion there shows the
 * matching cursor. Elsewhere they return FALSE, so the event goes on to the content.
 */
#include "shell/window_frame.hpp"

#include <optional>

#include "shell/glib_owners.hpp"

namespace verdel::shell {

namespace {

constexpr int kResizeBorder = 6;

// Cursor names in the order of GdkWindowEdge.
constexpr const char* kEdgeCursors[]{"nw-resize", "n-resize",  "ne-resize", "w-resize",
                                     "e-resize",  "sw-resize", "s-resize",  "se-resize"};

// The edge of a frameless window under a point of its content, if any.
std::optional<GdkWindowEdge> edge_at(GtkWindow* window, double x, double y) {
    // A maximized window has no band, so presses at the screen's edge reach the page.
    if (gtk_window_is_maximized(window)) return std::nullopt;
    const int w = gtk_widget_get_allocated_width(GTK_WIDGET(window));
    const int h = gtk_widget_get_allocated_height(GTK_WIDGET(window));
    // At a width of 1200 the right band is x from 1194 up, as wide as the left one, which covers 0
    // to 5.
    const bool left = x < kResizeBorder, right = x >= w - kResizeBorder;
    const bool top = y < kResizeBorder, bottom = y >= h - kResizeBorder;
    // Corners go first: a point there also passes the single-edge tests below, which would turn a
    // diagonal resize into a straight one.
    if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
    if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
    if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
    if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (top) return GDK_WINDOW_EDGE_NORTH;
    if (bottom) return GDK_WINDOW_EDGE_SOUTH;
    if (left) return GDK_WINDOW_EDGE_WEST;
    if (right) return GDK_WINDOW_EDGE_EAST;
    return std::nullopt;
}

}  // namespace

GtkWindow* make_frameless_window(GtkWidget* content) {
    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, "Verdel");
    gtk_window_set_default_size(window, 1200, 800);
    GdkGeometry hints{};
    hints.min_width = 720;
    hints.min_height = 480;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_icon_name(window, "app.verdel.desktop");
    gtk_container_add(GTK_CONTAINER(window), content);

    // GDK delivers only the events a widget's mask asks for.
    gtk_widget_add_events(content, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
    g_signal_connect(content, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer data) -> gboolean {
                         auto* window = static_cast<GtkWindow*>(data);
                         // A double click also sends its own event type after the plain presses;
                         // only a plain left press may start a drag.
                         if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return FALSE;
                         const auto edge = edge_at(window, event->x, event->y);
                         if (!edge) return FALSE;
                         // The drag is placed on the screen, so it takes root coordinates, unlike
                         // edge_at.
                         gtk_window_begin_resize_drag(window, *edge, 1, static_cast<int>(event->x_root),
                                                      static_cast<int>(event->y_root), event->time);
                         return TRUE;
                     }),
                     window);
    g_signal_connect(content, "motion-notify-event",
                     G_CALLBACK(+[](GtkWidget* widget, GdkEventMotion* event, gpointer data) -> gboolean {
                         const auto edge = edge_at(static_cast<GtkWindow*>(data), event->x, event->y);
                         if (!edge) return FALSE;
                         GdkWindow* gdk = gtk_widget_get_window(widget);
                         // The edge value is the index: GDK_WINDOW_EDGE_WEST is 3 and picks
                         // "w-resize". The GDK window keeps its own reference to the cursor.
                         auto cursor = GPtr<GdkCursor>::adopt(
                             gdk_cursor_new_from_name(gdk_window_get_display(gdk), kEdgeCursors[*edge]));
                         gdk_window_set_cursor(gdk, cursor.get());
                         return TRUE;
                     }),
                     window);
    return window;
}

}  // namespace verdel::shell
