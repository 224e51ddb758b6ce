/*
 * Turns an X connection into a time-ordered list of window and drawing records, and sends pointer
 * and key input over the same connection. The constructor subscribes to the root window's events.
 * From then on nothing is recorded until drain() reads the queued events, passes them to handle()
 * and collects the title replies that askName() requested. The searches only look through what
 * earlier drains gathered, so a caller repeats drain and search until the answer appears. Input
 * requests are sent at once and do not wait for their effect.
 */
#include "bench/XObserver.h"

#include <xcb/damage.h>
#include <xcb/xcbext.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "bench/Child.h"

namespace {

// xcb hands out replies allocated with malloc, so they are released with free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

XObserver::XObserver(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even on failure, and that object must be disconnected too. The
    // destructor does not run when the constructor throws, so each failing path here cleans up
    // itself.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw std::runtime_error("cannot connect to the X server " + display);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!damage || !damage->present || !xtest || !xtest->present) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        throw std::runtime_error("the X server lacks the Damage or the XTest extension");
    }
    // The server assigns extension event numbers at run time, so handle() adds this base to
    // XCB_DAMAGE_NOTIFY.
    damageEvent_ = damage->first_event;
    // The Damage protocol wants the version negotiated before its other requests; the reply's
    // content is not used.
    Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
        connection_, xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Every rectangle drawn on the screen, one event each: drawing into a top-level window is
    // drawing onto the root window's screen.
    xcb_damage_create(connection_, xcb_generate_id(connection_), root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // A round trip: once this reply is here, the server has processed the requests above, so a
    // window created after the constructor returns is reported.
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

XObserver::~XObserver() {
    if (connection_) xcb_disconnect(connection_);
}

int XObserver::fd() const { return xcb_get_file_descriptor(connection_); }

void XObserver::drain() {
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("the X server connection broke");
    // One clock reading serves the whole batch. Events read together carry the same time, and only
    // their position in records_ tells which came first.
    const long long now = monotonicNanos();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        handle(event, now);
        std::free(event);
    }
    for (auto it = pendingNames_.begin(); it != pendingNames_.end();) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Zero means the answer is still on its way, so the entry stays for the next drain. An
        // error also counts as an answer: the entry goes without a name being stored, and a later
        // mapping asks again.
        if (!xcb_poll_for_reply(connection_, it->second, &reply, &error)) {
            ++it;
            continue;
        }
        if (reply) {
            auto* property = static_cast<xcb_get_property_reply_t*>(reply);
            // The property value has no terminating zero, so its length is passed explicitly.
            names_[it->first] = std::string(static_cast<const char*>(xcb_get_property_value(property)),
                                            static_cast<std::size_t>(xcb_get_property_value_length(property)));
        }
        std::free(reply);
        std::free(error);
        it = pendingNames_.erase(it);
    }
}

void XObserver::handle(xcb_generic_event_t* event, long long at) {
    // The top bit marks events sent by another client with SendEvent; without the mask those would
    // match no case.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
        auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        records_.push_back({at, Kind::Damage, 0, {e->area.x, e->area.y, e->area.width, e->area.height}});
        return;
    }
    switch (type) {
        case XCB_CREATE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent == root_) places_[e->window] = {e->x, e->y, e->width, e->height};
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (places_.count(e->window)) places_[e->window] = {e->x, e->y, e->width, e->height};
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (e->event != root_) break;
            // The place is copied as it is at the mapping, so a later move or resize does not
            // alter the record.
            records_.push_back({at, Kind::Map, e->window, places_[e->window]});
            mapped_.insert(e->window);
            askName(e->window);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (e->event != root_) break;
            records_.push_back({at, Kind::Unmap, e->window, places_[e->window]});
            mapped_.erase(e->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            // The title stays in names_, so records of a destroyed window can still be found by
            // it.
            places_.erase(e->window);
            mapped_.erase(e->window);
            break;
        }
        default:
            break;
    }
}

void XObserver::askName(std::uint32_t window) {
    if (names_.count(window) || pendingNames_.count(window)) return;
    // The length counts units of four bytes, so at most 1024 bytes of the title come back.
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    // Polling for the reply does not send queued requests, so without the flush the answer might
    // never come.
    xcb_flush(connection_);
    pendingNames_[window] = cookie.sequence;
}

std::string XObserver::nameOf(std::uint32_t window) const {
    auto it = names_.find(window);
    return it == names_.end() ? std::string() : it->second;
}

// Titles are compared at the time of the call. A mapping whose title is still pending is passed
// over now and found by a later call, with its original time.
std::optional<XObserver::Record> XObserver::firstMap(const std::string& title, long long after) const {
    for (const Record& r : records_)
        if (r.kind == Kind::Map && r.at >= after && nameOf(r.window) == title) return r;
    return std::nullopt;
}

std::optional<XObserver::Record> XObserver::firstMapOfAny(long long after) const {
    for (const Record& r : records_)
        if (r.kind == Kind::Map && r.at >= after) return r;
    return std::nullopt;
}

// Position in the list decides what came after the mapping, since times can be equal. For a window
// at 100,50 sized 640x480, a rectangle at 110,60 sized 20x10 counts, as 130 <= 740 and 70 <= 530.
// Clearing the records removes the mapping too, and then nothing is found.
std::optional<XObserver::Record> XObserver::firstDrawingIn(const Record& mapped) const {
    bool past = false;
    for (const Record& r : records_) {
        if (r.kind == Kind::Map && r.window == mapped.window && r.at == mapped.at) past = true;
        else if (past && r.kind == Kind::Damage && mapped.rect.contains(r.rect)) return r;
    }
    return std::nullopt;
}

std::optional<XObserver::Rect> XObserver::mappedPlace(const std::string& title) const {
    for (std::uint32_t window : mapped_)
        if (nameOf(window) == title) {
            // This is the latest known place, unlike the one kept in a Map record.
            auto it = places_.find(window);
            if (it != places_.end()) return it->second;
        }
    return std::nullopt;
}

long long XObserver::fakeInput(std::uint8_t type, std::uint8_t detail, int x, int y) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    // Read between queueing and flushing, so a delay measured from it includes the sending.
    const long long at = monotonicNanos();
    xcb_flush(connection_);
    return at;
}

long long XObserver::moveTo(int x, int y) { return fakeInput(XCB_MOTION_NOTIFY, 0, x, y); }
long long XObserver::press() { return fakeInput(XCB_BUTTON_PRESS, 1); }
long long XObserver::release() { return fakeInput(XCB_BUTTON_RELEASE, 1); }

void XObserver::loadKeymap() {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!map) throw std::runtime_error("the X server gave no keyboard map");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int column = 0; column < std::min(per, 2); ++column) {
            // The table holds one row of per keysyms for each keycode, column 0 plain and column 1
            // with Shift. With min_keycode 8 and per 7, k = 2 and column 1 read syms[15], the
            // shifted symbol of keycode 10.
            const xcb_keysym_t sym = syms[k * per + column];
            const auto code = static_cast<std::uint8_t>(setup->min_keycode + k);
            // Zero marks an empty slot. A keysym found on several keys keeps the first one.
            if (sym != 0 && !keys_.count(sym)) keys_[sym] = {code, column == 1};
        }
    auto shift = keys_.find(0xffe1);  // Shift_L
    if (shift == keys_.end()) throw std::runtime_error("the X server's keyboard has no Shift key");
    shift_ = shift->second.first;
}

void XObserver::keyStroke(std::uint8_t keycode, bool shifted) {
    // Shift goes down before the key and up after it, so the server applies it to this key alone.
    if (shifted) fakeInput(XCB_KEY_PRESS, shift_);
    fakeInput(XCB_KEY_PRESS, keycode);
    fakeInput(XCB_KEY_RELEASE, keycode);
    if (shifted) fakeInput(XCB_KEY_RELEASE, shift_);
}

void XObserver::type(const std::string& text) {
    if (keys_.empty()) loadKeymap();
    for (char c : text) {
        auto it = keys_.find(static_cast<unsigned char>(c));  // printable ASCII: the keysym is the code
        // The characters before the unknown one have already been typed when this throws.
        if (it == keys_.end()) throw std::runtime_error(std::string("no key types ") + c);
        keyStroke(it->second.first, it->second.second);
    }
}

void XObserver::key(std::uint32_t keysym) {
    if (keys_.empty()) loadKeymap();
    auto it = keys_.find(keysym);
    if (it == keys_.end()) throw std::runtime_error("no key for keysym " + std::to_string(keysym));
    keyStroke(it->second.first, it->second.second);
}
