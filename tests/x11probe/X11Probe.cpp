// Finds a top-level X11 window by title, waits until it is mapped, and asks it
// to close the way a window manager would (WM_DELETE_WINDOW); counts the mapped
// windows of a title and lists the sizes of a window's icon (_NET_WM_ICON).
//   x11probe wait-mapped <title> <seconds>
//   x11probe close <title>
//   x11probe count <title>
//   x11probe icon <title>
//   x11probe stack <title>    the pids of its mapped windows, bottom to top
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
// Asks the server for the number behind a name, creating it if it does not exist yet. A failed
// request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // Replies are allocated by xcb and belong to the caller. Freeing a null one is allowed, so a
    // failed request needs no branch.
    std::free(reply);
    return a;
}

std::string title(xcb_connection_t* c, xcb_window_t w)
{
    // The 0 after the connection keeps the property in place after reading. The length counts
    // units of four bytes, so at most 4096 bytes of title are read.
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string out;
    if (reply) {
        // The value has no closing zero, so the length has to be passed along.
        out.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return out;
}

bool isMapped(xcb_connection_t* c, xcb_window_t w)
{
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    // Viewable means that the window and all its ancestors are mapped; a mapped window under an
    // unmapped parent does not count.
    const bool mapped = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attrs);
    return mapped;
}

// Depth-first search below w for a window with the title, preferring a mapped
// one (toolkits keep unmapped helper windows with the same title); 0 when none.
xcb_window_t find(xcb_connection_t* c, xcb_window_t w, const std::string& wanted, bool* mapped)
{
    // Holds the best match so far. An unmapped one is kept as a fallback while the search goes on
    // for a mapped one.
    xcb_window_t found = 0;
    if (title(c, w) == wanted) {
        found = w;
        *mapped = isMapped(c, w);
        if (*mapped)
            return w;
    }
    // A window may disappear between two requests. Then there is no reply, and the match so far is
    // the answer.
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        bool childMapped = false;
        const xcb_window_t child = find(c, children[i], wanted, &childMapped);
        // A mapped child replaces an unmapped match, but an unmapped child is taken only when
        // nothing was found before, so the first unmapped match wins.
        if (child && (childMapped || !found)) {
            found = child;
            *mapped = childMapped;
            if (childMapped)
                break;
        }
    }
    std::free(tree);
    return found;
}
int countMapped(xcb_connection_t* c, xcb_window_t w, const std::string& wanted)
{
    // Counts this window and adds what the calls for its children return, so nested windows with
    // the same title count separately.
    int count = title(c, w) == wanted && isMapped(c, w) ? 1 : 0;
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return count;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        count += countMapped(c, children[i], wanted);
    std::free(tree);
    return count;
}

uint32_t windowPid(xcb_connection_t* c, xcb_window_t w)
{
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    // The value is read only if it is exactly one 32-bit number; otherwise the result stays 0,
    // which stands for no known pid.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// The icon's images, each "width height" then its pixels; a size per entry.
std::vector<std::string> iconSizes(xcb_connection_t* c, xcb_window_t w)
{
    std::vector<std::string> sizes;
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1u << 24), nullptr);
    if (!reply)
        return sizes;
    if (reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length comes in bytes, while the loop below counts in 32-bit values.
        const size_t n = static_cast<size_t>(xcb_get_property_value_length(reply)) / 4;
        size_t i = 0;
        // Two values must be left for a width and a height, or there is no further image.
        while (i + 2 <= n) {
            const uint32_t width = data[i];
            const uint32_t height = data[i + 1];
            const size_t pixels = size_t(width) * height;
            // Stops at an empty image or one whose pixels would run past the data. For 16 x 16 at
            // the start, 2 + 256 = 258 values are needed.
            if (width == 0 || height == 0 || i + 2 + pixels > n)
                break;
            bool drawn = false;
            // The top byte of a pixel is its alpha. One pixel that is not fully transparent is
            // enough, and the loop ends there.
            for (size_t p = 0; p < pixels && !drawn; ++p)
                drawn = (data[i + 2 + p] >> 24) != 0;
            sizes.push_back(std::to_string(width) + "x" + std::to_string(height) + (drawn ? "" : " (empty)"));
            // Steps over the size and the pixels to the next image, so after a 16 x 16 image at 0
            // it goes on at 258.
            i += 2 + pixels;
        }
    }
    std::free(reply);
    return sizes;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 0 for success, 1 when the window or icon is not found, 2 for wrong use or no
    // display.
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11probe wait-mapped|close|count|stack|icon <title> [seconds]\n");
        return 2;
    }
    const std::string command = argv[1];
    const std::string wanted = argv[2];
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11probe: no X display\n");
        return 2;
    }
    // Takes the first screen's root; windows on other screens are not searched.
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    if (command == "wait-mapped") {
        // Without a third argument it waits ten seconds at most.
        const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // A steady clock is not moved by changes of the system time. With 0 seconds the loop body
        // does not run and the result is 1.
        while (std::chrono::steady_clock::now() < deadline) {
            bool mapped = false;
            // find also returns unmapped windows, so the flag has to be checked as well. The
            // search starts from the root each time, as the window may not exist yet.
            if (find(c, root, wanted, &mapped) && mapped) {
                xcb_disconnect(c);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::fprintf(stderr, "x11probe: no mapped window titled '%s'\n", wanted.c_str());
        xcb_disconnect(c);
        return 1;
    }
    if (command == "close") {
        bool mapped = false;
        // An unmapped window will do here if there is no mapped one.
        xcb_window_t w = find(c, root, wanted, &mapped);
        if (!w) {
            std::fprintf(stderr, "x11probe: no window titled '%s'\n", wanted.c_str());
            xcb_disconnect(c);
            return 1;
        }
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        // Format 32 says that the data holds 32-bit values, which is how the two entries below are
        // read.
        event.format = 32;
        event.window = w;
        event.type = atom(c, "WM_PROTOCOLS");
        event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server sends the event to the client that created the
        // window. That client decides what to do, so success here means the request was sent, not
        // that the window has closed.
        xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // A round trip, so the server has handled the event before we hang up.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        return 0;
    }
    if (command == "count") {
        std::printf("%d\n", countMapped(c, root, wanted));
        xcb_disconnect(c);
        return 0;
    }
    if (command == "stack") {
        // Without a window manager the top-level windows are the root's
        // children, which the server lists in stacking order.
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            // Looks at direct children of the root alone, unlike count, which goes through the
            // whole tree. A window without a readable pid is printed as 0.
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                if (title(c, children[i]) == wanted && isMapped(c, children[i]))
                    std::printf("%u\n", windowPid(c, children[i]));
            std::free(tree);
        }
        xcb_disconnect(c);
        return 0;
    }
    if (command == "icon") {
        bool mapped = false;
        const xcb_window_t w = find(c, root, wanted, &mapped);
        // No window and a window without an icon both give an empty list, and so end in the same
        // message and exit code.
        const std::vector<std::string> sizes = w ? iconSizes(c, w) : std::vector<std::string>();
        for (const std::string& size : sizes)
            std::printf("%s\n", size.c_str());
        xcb_disconnect(c);
        if (sizes.empty()) {
            std::fprintf(stderr, "x11probe: the window titled '%s' has no icon\n", wanted.c_str());
            return 1;
        }
        return 0;
    }
    // Commands are compared after the connection is made, so without a display an unknown command
    // reports the missing display instead.
    std::fprintf(stderr, "x11probe: unknown command %s\n", command.c_str());
    return 2;
}
