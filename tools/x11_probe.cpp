// skerry-x11-probe: the small Xlib helper of the end-to-end tests and the
// screenshot and performance scripts.
//   find <title> <timeout ms>              prints the id of the top-level window
//                                          of that exact title once it is viewable
//   wait <window> <timeout ms> <out.ppm> <condition>...
//                                          grabs the window every few ms until
//                                          every condition holds, then writes that
//                                          grab; a condition is x,y,=,r,g,b,tol (the
//                                          pixel within tol of the colour) or
//                                          x,y,!,r,g,b,tol (not within tol)
//   grab <window> <out.ppm>                one grab
//   close <window>                         sends WM_DELETE_WINDOW, as a window
//                                          manager's close button does
// Exit code 0 on success, 1 on a timeout or failure, 2 on bad arguments.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs one command against the X display: finding a window by title, grabbing its pixels until
// they match, saving a grab, or asking a window to close. Windows may vanish or be unmapped at any
// moment, so the error handler records a failure in XFailed instead of letting Xlib end the
// process. Errors arrive asynchronously, so code that relies on the flag clears it first, makes
// its requests, and calls XSync before reading it. Find and Wait poll until a deadline, and their
// result becomes the exit code.
bool XFailed = false;
int IgnoreXError(Display*, XErrorEvent*) {
    XFailed = true; // a window that vanished or is not mapped yet
    return 0;
}

using Clock = std::chrono::steady_clock;

// Prefers the UTF-8 title and falls back to the older WM_NAME property when the first one is not
// set. The result is empty when the window has neither.
std::string WindowTitle(Display* d, Window w) {
    Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes of title.
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Searches depth first, testing a window before its children, and returns 0 when nothing matches.
// It has to go below the root's direct children because a window manager may wrap a client window
// in a frame of its own. A window that disappears during the walk fails its queries and is passed
// over.
Window FindViewable(Display* d, Window w, const std::string& title) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && WindowTitle(d, w) == title) {
        return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && found == 0; ++i) {
            found = FindViewable(d, children[i], title);
        }
        // The child list belongs to the caller of XQueryTree, so it is freed whether or not a
        // match was found.
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// Pixels as three bytes each, red first, rows from the top without padding.
struct Grab {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;
};

// Copies the window's current contents into g, and returns false when it is not viewable or the
// server refuses the grab.
bool GrabWindow(Display* d, Window w, Grab& g) {
    XWindowAttributes a;
    XFailed = false;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    // Makes sure any error from the requests above has reached the handler before XFailed is read.
    XSync(d, False);
    if (image == nullptr || XFailed) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        return false;
    }
    // g is changed only from here on, so a failed grab leaves the previous one intact, which Wait
    // relies on.
    g.Width = a.width;
    g.Height = a.height;
    g.Rgb.resize(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char* o = &g.Rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            // The mask picks out the channel and its count of trailing zero bits is the shift:
            // with red mask 0xff0000 the shift is 16, and pixel 0x123456 gives 0x12.
            o[0] = static_cast<unsigned char>((p & image->red_mask) >>
                                              __builtin_ctzl(image->red_mask));
            o[1] = static_cast<unsigned char>((p & image->green_mask) >>
                                              __builtin_ctzl(image->green_mask));
            o[2] = static_cast<unsigned char>((p & image->blue_mask) >>
                                              __builtin_ctzl(image->blue_mask));
        }
    }
    XDestroyImage(image);
    return true;
}

bool WritePpm(const char* path, const Grab& g) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        std::perror(path);
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", g.Width, g.Height);
    bool ok = std::fwrite(g.Rgb.data(), 1, g.Rgb.size(), f) == g.Rgb.size();
    // fclose comes first in the expression so that the file is closed even after a short write,
    // and a failed final flush also counts as failure.
    return std::fclose(f) == 0 && ok;
}

struct Condition {
    int X, Y;
    bool Equal;
    int R, G, B, Tolerance;
};

// All seven fields must parse: "10,20,=,255,0,0,8" asks for pixel (10,20) to be within 8 of pure
// red.
bool ParseCondition(const char* text, Condition& c) {
    char op = 0;
    if (std::sscanf(text, "%d,%d,%c,%d,%d,%d,%d", &c.X, &c.Y, &op, &c.R, &c.G, &c.B,
                    &c.Tolerance) != 7 ||
        (op != '=' && op != '!')) {
        return false;
    }
    c.Equal = op == '=';
    return true;
}

bool Holds(const Grab& g, const Condition& c) {
    // A pixel outside the grab fails both kinds of condition, so '!' does not pass merely because
    // the window is still too small.
    if (c.X < 0 || c.Y < 0 || c.X >= g.Width || c.Y >= g.Height) {
        return false;
    }
    const unsigned char* p = &g.Rgb[(static_cast<size_t>(c.Y) * g.Width + c.X) * 3];
    bool near = std::abs(p[0] - c.R) <= c.Tolerance && std::abs(p[1] - c.G) <= c.Tolerance &&
                std::abs(p[2] - c.B) <= c.Tolerance;
    // Near means every channel is within the tolerance, so '!' holds as soon as one channel is
    // further off. With red 250 against 255, a tolerance of 5 is near and 4 is not.
    return near == c.Equal;
}

// Looks at least once, even with a timeout of 0. Only the window id goes to standard output, in
// decimal, which the other commands accept as their window argument.
int Find(Display* d, const char* title, long timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        XFailed = false;
        Window w = FindViewable(d, DefaultRootWindow(d), title);
        if (w != 0) {
            std::printf("%lu\n", w);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (Clock::now() < end);
    std::fprintf(stderr, "no viewable window titled \"%s\"\n", title);
    return 1;
}

// All conditions must hold in the same grab, and that very grab is written, so the saved picture
// is the one that passed.
int Wait(Display* d, Window w, long timeoutMs, const char* out,
         const std::vector<Condition>& conditions) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Grab g;
    do {
        if (GrabWindow(d, w, g)) {
            bool all = true;
            for (const Condition& c : conditions) {
                all = all && Holds(g, c);
            }
            if (all) {
                return WritePpm(out, g) ? 0 : 1;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    } while (Clock::now() < end);
    // Still empty when no grab ever succeeded, and then no file is written. The result is 1 either
    // way.
    if (!g.Rgb.empty()) {
        WritePpm(out, g); // the last grab, for the failure report
    }
    return 1;
}

// Returns 0 once the request is sent without an X error; it does not wait for the window to go
// away.
int Close(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XFailed = false;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return XFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s find|wait|grab|close ...\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    std::string cmd = argv[1];
    // Stays 2 when the command is unknown or has the wrong number of arguments.
    int rc = 2;
    if (cmd == "find" && argc == 4) {
        rc = Find(d, argv[2], std::atol(argv[3]));
    } else if (cmd == "wait" && argc >= 6) {
        std::vector<Condition> conditions;
        for (int i = 5; i < argc; ++i) {
            Condition c;
            if (!ParseCondition(argv[i], c)) {
                std::fprintf(stderr, "bad condition %s\n", argv[i]);
                return 2;
            }
            conditions.push_back(c);
        }
        rc = Wait(d, std::strtoul(argv[2], nullptr, 0), std::atol(argv[3]), argv[4], conditions);
    } else if (cmd == "grab" && argc == 4) {
        Grab g;
        // The file is written only after a successful grab, so a failed one leaves an existing
        // picture alone.
        rc = GrabWindow(d, std::strtoul(argv[2], nullptr, 0), g) && WritePpm(argv[3], g) ? 0 : 1;
    } else if (cmd == "close" && argc == 3) {
        rc = Close(d, std::strtoul(argv[2], nullptr, 0));
    }
    XCloseDisplay(d);
    return rc;
}
