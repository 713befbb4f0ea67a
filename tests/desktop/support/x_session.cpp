#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <vector>

namespace talvex::desktop {
namespace {

// Errors seen while a request that may fail is checked (attaching a shared
// segment). Every other error is ignored: Xlib's default handler ends the
// process, and a window that went away with the program is a failed step
// here, not a crash of the test.
int x_errors = 0;

int count_x_error(Display *, XErrorEvent *) {
    ++x_errors;
    return 0;
}

// xdotool's names for the modifiers in a "ctrl+s" combination.
const char *modifier_alias(const std::string &name) {
    static const struct {
        const char *alias, *keysym;
    } kAliases[] = {{"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"},
                    {"super", "Super_L"},  {"meta", "Meta_L"}};
    for (const auto &a : kAliases) {
        if (name == a.alias) return a.keysym;
    }
    return name.c_str();
}

// The image's pixels as 8-bit RGB, row by row, through the visual's masks.
std::optional<Image> to_rgb(const XImage *x, std::vector<Rgb> storage) {
    if (x->format != ZPixmap || x->red_mask == 0 || x->green_mask == 0 || x->blue_mask == 0) return std::nullopt;
    const int bpp = x->bits_per_pixel;
    if (bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
    return true_colour_image(reinterpret_cast<const uint8_t *>(x->data), x->width, x->height,
                             static_cast<size_t>(x->bytes_per_line), bpp, x->byte_order == MSBFirst,
                             static_cast<uint32_t>(x->red_mask), static_cast<uint32_t>(x->green_mask),
                             static_cast<uint32_t>(x->blue_mask), std::move(storage));
}

}  // namespace

unsigned long parse_window_id(const std::string &id) {
    return std::strtoul(id.c_str(), nullptr, 0);
}

bool XSession::open(const std::string &display, const std::string &window_id) {
    close();
    XSetErrorHandler(count_x_error);
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        error_ = "could not open display " + display;
        return false;
    }
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
        error_ = "display " + display + " has no XTEST extension";
        close();
        return false;
    }
    window_ = parse_window_id(window_id);
    shm_usable_ = XShmQueryExtension(display_) != 0;
    return true;
}

void XSession::close() {
    if (display_ == nullptr) return;
    drop_shm_image();
    XCloseDisplay(display_);
    display_ = nullptr;
    window_ = 0;
    shm_usable_ = false;
}

void XSession::drop_shm_image() {
    if (shm_image_ == nullptr) return;
    auto *info = static_cast<XShmSegmentInfo *>(shm_info_);
    XShmDetach(display_, info);
    XSync(display_, False);
    shmdt(info->shmaddr);
    shm_image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(shm_image_);
    delete info;
    shm_image_ = nullptr;
    shm_info_ = nullptr;
}

// A shared image of the window's size, visual and depth: the one there is,
// or a new one in a new segment. False when the segment cannot be made or
// attached; captures then go through XGetImage from then on.
bool XSession::shm_image_for(void *visual, int depth, int width, int height) {
    if (shm_image_ != nullptr && shm_visual_ == visual && shm_depth_ == depth && shm_image_->width == width &&
        shm_image_->height == height) {
        return true;
    }
    drop_shm_image();
    auto *info = new XShmSegmentInfo{};
    XImage *image = XShmCreateImage(display_, static_cast<Visual *>(visual), static_cast<unsigned>(depth), ZPixmap,
                                    nullptr, info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    bool made = image != nullptr;
    if (made) {
        info->shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
        made = info->shmid >= 0;
    }
    if (made) {
        info->shmaddr = image->data = static_cast<char *>(shmat(info->shmid, nullptr, 0));
        made = info->shmaddr != reinterpret_cast<char *>(-1);
    }
    if (made) {
        info->readOnly = False;
        x_errors = 0;
        auto *before = XSetErrorHandler(count_x_error);
        made = XShmAttach(display_, info) != 0;
        XSync(display_, False);
        made = made && x_errors == 0;
        XSetErrorHandler(before);
        if (!made) shmdt(info->shmaddr);
    }
    // The segment goes once both this process and the server let it go.
    if (image != nullptr && info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
    if (!made) {
        if (image != nullptr) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        delete info;
        shm_usable_ = false;
        error_ = "no shared memory captures: the segment could not be made or attached";
        return false;
    }
    shm_image_ = image;
    shm_info_ = info;
    shm_visual_ = visual;
    shm_depth_ = depth;
    return true;
}

std::optional<WindowGeometry> XSession::geometry() {
    return geometry_of(window_);
}

// As xdotool's getwindowgeometry: the size, and the corner from the window's
// attributes when its parent is the root, else translated to the root.
std::optional<WindowGeometry> XSession::geometry_of(unsigned long window) {
    XWindowAttributes attr;
    if (display_ == nullptr || window == 0 || !XGetWindowAttributes(display_, window, &attr)) return std::nullopt;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return std::nullopt;
    if (children != nullptr) XFree(children);
    WindowGeometry g{attr.width, attr.height, attr.x, attr.y};
    Window child = 0;
    if (parent != attr.root && !XTranslateCoordinates(display_, window, attr.root, 0, 0, &g.x, &g.y, &child)) {
        return std::nullopt;
    }
    if (g.width <= 0 || g.height <= 0) return std::nullopt;
    return g;
}

// The rectangle xwd dumps: the window with its border, clipped to the screen.
std::optional<Image> XSession::capture(std::vector<Rgb> storage) {
    XWindowAttributes attr;
    if (display_ == nullptr || !XGetWindowAttributes(display_, window_, &attr) || attr.map_state != IsViewable) {
        return std::nullopt;
    }
    int inside_x = 0, inside_y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window_, attr.root, 0, 0, &inside_x, &inside_y, &child)) return std::nullopt;
    int x = inside_x - attr.border_width, y = inside_y - attr.border_width;
    int width = attr.width + 2 * attr.border_width, height = attr.height + 2 * attr.border_width;
    const int screen_width = WidthOfScreen(attr.screen), screen_height = HeightOfScreen(attr.screen);
    if (x < 0) width += x, x = 0;
    if (y < 0) height += y, y = 0;
    if (x + width > screen_width) width = screen_width - x;
    if (y + height > screen_height) height = screen_height - y;
    if (width <= 0 || height <= 0) return std::nullopt;
    x -= inside_x;
    y -= inside_y;

    if (shm_usable_ && shm_image_for(attr.visual, attr.depth, width, height)) {
        if (!XShmGetImage(display_, window_, shm_image_, x, y, AllPlanes)) return std::nullopt;
        return to_rgb(shm_image_, std::move(storage));
    }
    XImage *image = XGetImage(display_, window_, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    std::optional<Image> rgb = to_rgb(image, std::move(storage));
    XDestroyImage(image);
    return rgb;
}

// As xdotool's mousemove --window: the point translated to the root, then a
// motion there.
bool XSession::pointer_to(int x, int y) {
    XWindowAttributes attr;
    if (display_ == nullptr || !XGetWindowAttributes(display_, window_, &attr)) return false;
    int root_x = 0, root_y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window_, attr.root, x, y, &root_x, &root_y, &child)) return false;
    XTestFakeMotionEvent(display_, XScreenNumberOfScreen(attr.screen), root_x, root_y, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XSession::button(bool down) {
    if (display_ == nullptr) return false;
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XSession::key(const std::string &name, bool down) {
    if (display_ == nullptr) return false;
    if (!fake_key(name, down)) return false;
    XSync(display_, False);
    return true;
}

// Every key of the name is mapped before any is sent. A key sym on the
// second level of its key (an upper-case letter, a keypad digit) is sent
// with Shift held, as xdotool sends it.
bool XSession::fake_key(const std::string &name, bool down) {
    struct Key {
        KeyCode code;
        bool shifted;
    };
    std::vector<Key> keys;
    for (size_t at = 0; at <= name.size();) {
        size_t end = name.find('+', at);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(at, end - at);
        at = end + 1;
        const KeySym sym = part.empty() ? NoSymbol : XStringToKeysym(modifier_alias(part));
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
        if (code == 0) {
            error_ = "the key name \"" + name + "\" maps to no key";
            return false;
        }
        if (XkbKeycodeToKeysym(display_, code, 0, 0) == sym) {
            keys.push_back({code, false});
        } else if (XkbKeycodeToKeysym(display_, code, 0, 1) == sym) {
            keys.push_back({code, true});
        } else {
            error_ = "the key name \"" + name + "\" is on no level a key reaches with Shift or without";
            return false;
        }
    }
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    const auto send = [&](const Key &k, Bool press) {
        if (k.shifted && press) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, k.code, press, CurrentTime);
        if (k.shifted && !press) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    };
    if (down) {
        for (const Key &k : keys) send(k, True);
    } else {
        for (auto k = keys.rbegin(); k != keys.rend(); ++k) send(*k, False);
    }
    return true;
}

}  // namespace talvex::desktop
