// How long a client's GUI thread leaves its windows unanswered: pings every
// top-level window of a process the way a window manager asks whether a
// window still answers (_NET_WM_PING, which Qt answers from its GUI thread's
// event loop by sending the message back to the root window), one ping every
// few milliseconds, and reports how long each one waited for its answer. A
// GUI thread that is busy or blocked for S ms leaves the ping sent at the
// start of that time unanswered for about S ms, so the longest wait is the
// longest stall an operator meets.
//
//   guiping PID SECONDS [INTERVAL_MS]      (default interval 5 ms)
//
// Runs on the display in $DISPLAY until SECONDS have passed or the process
// is gone. Times are milliseconds since the probe started. Prints one line
// per top-level window mapped or unmapped meanwhile ("map 0x.. at T ms"),
// every wait of 100 ms or more ("stall: sent at T ms, answered after W ms"),
// and a summary:
//   pings N answered M; longest wait W ms (sent at T ms)
//   first answer after map of 0x..: A ms after the map
// The last line is given for the last window mapped in the run (the main
// window, when the probe starts before the login is accepted).

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// Top-level windows (children of the root) whose _NET_WM_PID is `pid`.
std::set<xcb_window_t> windowsOf(xcb_connection_t* c, xcb_window_t root, xcb_atom_t pidAtom, uint32_t pid)
{
    std::set<xcb_window_t> found;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        cookies.push_back(xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1));
    for (int i = 0; i < count; ++i) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(c, cookies[size_t(i)], nullptr);
        if (p && xcb_get_property_value_length(p) == 4
            && *static_cast<const uint32_t*>(xcb_get_property_value(p)) == pid)
            found.insert(children[i]);
        free(p);
    }
    free(tree);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: guiping PID SECONDS [INTERVAL_MS]\n");
        return 2;
    }
    const uint32_t pid = uint32_t(atol(argv[1]));
    const double runMs = atof(argv[2]) * 1000.0;
    const double intervalMs = argc > 3 ? atof(argv[3]) : 5.0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "guiping: no display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(c, "_NET_WM_PING");
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    // The answers come back to the root window (Qt sends them for the
    // structure of the root); maps and unmaps of top-level windows too.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double start = nowMs();
    std::set<xcb_window_t> windows;
    double nextScanMs = 0;
    double nextPingMs = 0;
    uint32_t sequence = 0;
    std::map<uint32_t, double> pending; // sequence -> sent at
    uint32_t sent = 0;
    uint32_t answered = 0;
    double longestMs = -1;
    double longestSentAt = 0;
    xcb_window_t lastMapped = 0;
    double lastMapAt = -1;
    double firstAnswerAfterMap = -1;
    double stallAnsweredAt = 0;

    for (;;) {
        const double t = nowMs() - start;
        if (t >= runMs || kill(pid_t(pid), 0) != 0)
            break;
        if (t >= nextScanMs) {
            windows = windowsOf(c, root, pidAtom, pid);
            nextScanMs = t + 50;
        }
        if (t >= nextPingMs && !windows.empty()) {
            ++sequence;
            for (xcb_window_t w : windows) {
                xcb_client_message_event_t ev{};
                ev.response_type = XCB_CLIENT_MESSAGE;
                ev.format = 32;
                ev.window = w;
                ev.type = protocols;
                ev.data.data32[0] = ping;
                ev.data.data32[1] = sequence;
                ev.data.data32[2] = w;
                xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
            }
            xcb_flush(c);
            pending[sequence] = t;
            ++sent;
            nextPingMs = t + intervalMs;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        const double wait = std::max(0.0, std::min(nextPingMs, nextScanMs) - (nowMs() - start));
        poll(&fd, 1, int(wait) + 1);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const double at = nowMs() - start;
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                auto p = pending.find(m->data.data32[1]);
                if (m->type == protocols && m->data.data32[0] == ping && p != pending.end()) {
                    const double waitedMs = at - p->second;
                    ++answered;
                    if (waitedMs > longestMs) {
                        longestMs = waitedMs;
                        longestSentAt = p->second;
                    }
                    // One line per stall: the pings sent during it are answered with it.
                    if (waitedMs >= 100 && p->second >= stallAnsweredAt) {
                        printf("stall: sent at %.0f ms, answered after %.0f ms\n", p->second, waitedMs);
                        stallAnsweredAt = at;
                    }
                    if (lastMapAt >= 0 && firstAnswerAfterMap < 0 && p->second >= lastMapAt)
                        firstAnswerAfterMap = at - lastMapAt;
                    pending.erase(p);
                }
            } else if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY) {
                const xcb_window_t w = type == XCB_MAP_NOTIFY ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window
                                                              : reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window;
                if (windowsOf(c, root, pidAtom, pid).count(w)) {
                    printf("%s 0x%x at %.0f ms\n", type == XCB_MAP_NOTIFY ? "map" : "unmap", unsigned(w), at);
                    if (type == XCB_MAP_NOTIFY) {
                        lastMapped = w;
                        lastMapAt = at;
                        firstAnswerAfterMap = -1;
                        windows.insert(w);
                    }
                }
            }
            free(e);
        }
    }
    // A ping still unanswered at the end waited at least this long.
    const double end = nowMs() - start;
    for (const auto& p : pending) {
        if (end - p.second > longestMs && end - p.second > 2 * intervalMs + 50) {
            longestMs = end - p.second;
            longestSentAt = p.second;
            printf("stall: sent at %.0f ms, unanswered at the end\n", p.second);
            break;
        }
    }
    printf("pings %u answered %u; longest wait %.0f ms (sent at %.0f ms)\n", sent, answered, longestMs,
           longestSentAt);
    if (lastMapped)
        printf("first answer after map of 0x%x: %.0f ms after the map\n", unsigned(lastMapped), firstAnswerAfterMap);
    xcb_disconnect(c);
    return 0;
}
