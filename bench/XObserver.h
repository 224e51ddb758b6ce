#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The learner's hand and eye on a real X server, as a client of its own: clicks made with the
// XTest extension, and what the server does in reply (top-level windows created, mapped,
// unmapped; every rectangle drawn anywhere on the screen, by the Damage extension on the root
// window), each stamped with the monotonic clock when it was read.
class XObserver {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool contains(const Rect& r) const {
            return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
        }
    };
    enum class Kind { Map, Unmap, Damage };
    struct Record {
        long long at = 0;
        Kind kind = Kind::Damage;
        std::uint32_t window = 0;  // Map, Unmap
        Rect rect;                 // the damaged rectangle, or the window's place when mapped
    };

    // Connects to the display; throws when it cannot, or when the server lacks XTest or Damage.
    explicit XObserver(const std::string& display);
    ~XObserver();
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    int fd() const;
    // Reads what the server has sent so far and stamps it with the clock of now.
    void drain();
    const std::vector<Record>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    // The time of the last record, 0 before any.
    long long lastRecordAt() const { return records_.empty() ? 0 : records_.back().at; }

    // The window's title (WM_NAME), once the server has answered; empty until then.
    std::string nameOf(std::uint32_t window) const;
    // Whether every title asked for has come in.
    bool namesSettled() const { return pendingNames_.empty(); }

    // The first mapping of a window with that title at or after the time.
    std::optional<Record> firstMap(const std::string& title, long long after) const;
    // The first mapping of any top-level window at or after the time.
    std::optional<Record> firstMapOfAny(long long after) const;
    // The first rectangle drawn wholly inside the mapped window's place after its mapping.
    std::optional<Record> firstDrawingIn(const Record& mapped) const;
    // The place of the mapped window with that title, if one is mapped and named.
    std::optional<Rect> mappedPlace(const std::string& title) const;

    // The pointer moved to the place on the screen, and the first button pressed and released,
    // as a mouse would. Each returns the clock right before the request went to the server.
    long long moveTo(int x, int y);
    long long press();
    long long release();
    // Keys pressed and released as a keyboard would: the printable ASCII text, then one key by
    // its keysym (Return is 0xff0d).
    void type(const std::string& text);
    void key(std::uint32_t keysym);

private:
    long long fakeInput(std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0);
    void handle(xcb_generic_event_t* event, long long at);
    void askName(std::uint32_t window);
    void loadKeymap();
    void keyStroke(std::uint8_t keycode, bool shifted);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::vector<Record> records_;
    std::map<std::uint32_t, Rect> places_;  // top-level windows by id
    std::set<std::uint32_t> mapped_;
    std::map<std::uint32_t, std::string> names_;
    std::map<std::uint32_t, std::pair<std::uint8_t, bool>> keys_;  // keysym: keycode, shifted
    std::uint8_t shift_ = 0;
    std::map<std::uint32_t, unsigned int> pendingNames_;  // window, request sequence
};
