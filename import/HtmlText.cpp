#include "import/HtmlText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The entity at html[i] ('&'), decoded into out; the length it takes, 0 when it is none.
std::size_t entity(std::string_view html, std::size_t i, std::string& out) {
    const std::size_t end = html.find(';', i);
    if (end == std::string_view::npos || end - i > 12) return 0;
    const std::string_view name = html.substr(i + 1, end - i - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        std::uint32_t code = 0;
        for (char c : digits) {
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
            if (d < 0) return 0;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            if (code > 0x10FFFF) code = 0x110000;
        }
        appendUtf8(out, code);
        return end - i + 1;
    }
    static const std::array<std::pair<std::string_view, std::uint32_t>, 8> named{{{"amp", '&'},
                                                                                  {"lt", '<'},
                                                                                  {"gt", '>'},
                                                                                  {"quot", '"'},
                                                                                  {"apos", '\''},
                                                                                  {"nbsp", 0xA0},
                                                                                  {"ndash", 0x2013},
                                                                                  {"mdash", 0x2014}}};
    for (const auto& [n, code] : named)
        if (n == name) {
            appendUtf8(out, code == 0xA0 ? ' ' : code);
            return end - i + 1;
        }
    return 0;
}

bool breaksLine(const std::string& tag) {
    static const std::array<std::string_view, 13> blocks{"br", "div", "p",  "li", "tr", "h1", "h2",
                                                         "h3", "h4",  "h5", "h6", "ul", "ol"};
    for (auto b : blocks)
        if (tag == b) return true;
    return false;
}

}  // namespace

std::string plainTextOfHtml(std::string_view html) {
    std::string out;
    std::size_t i = 0;
    std::string skipUntil;  // the closing tag of a style or script element being dropped
    while (i < html.size()) {
        const char c = html[i];
        const bool tagStart =
            c == '<' && i + 1 < html.size() &&
            (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' || html[i + 1] == '!');
        if (tagStart) {
            const std::size_t close = html.find('>', i);
            if (close == std::string_view::npos) {
                if (skipUntil.empty()) out.append(html.substr(i));
                break;
            }
            std::string_view inside = html.substr(i + 1, close - i - 1);
            const bool closing = !inside.empty() && inside[0] == '/';
            if (closing) inside.remove_prefix(1);
            std::size_t n = 0;
            while (n < inside.size() && std::isalnum(static_cast<unsigned char>(inside[n]))) ++n;
            const std::string tag = lowered(inside.substr(0, n));
            i = close + 1;
            if (!skipUntil.empty()) {
                if (closing && tag == skipUntil) skipUntil.clear();
                continue;
            }
            if (!closing && (tag == "style" || tag == "script")) skipUntil = tag;
            if (breaksLine(tag) && !out.empty() && out.back() != '\n') out += '\n';
            continue;
        }
        if (!skipUntil.empty()) {
            ++i;
            continue;
        }
        if (c == '&') {
            if (const std::size_t used = entity(html, i, out)) {
                i += used;
                continue;
            }
        }
        // Line breaks in HTML source are blanks; only tags break lines.
        out += c == '\n' || c == '\r' ? ' ' : c;
        ++i;
    }
    return out;
}
