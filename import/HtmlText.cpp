#include "import/HtmlText.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

struct Entity {
    const char* name;
    char32_t code;
};

// The character references of HTML 4 and &apos;, sorted by name for a binary search.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6},     {"Aacute", 0xC1},   {"Acirc", 0xC2},    {"Agrave", 0xC0},   {"Alpha", 0x391},
    {"Aring", 0xC5},     {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Beta", 0x392},    {"Ccedil", 0xC7},
    {"Chi", 0x3A7},      {"Dagger", 0x2021}, {"Delta", 0x394},   {"ETH", 0xD0},      {"Eacute", 0xC9},
    {"Ecirc", 0xCA},     {"Egrave", 0xC8},   {"Epsilon", 0x395}, {"Eta", 0x397},     {"Euml", 0xCB},
    {"Gamma", 0x393},    {"Iacute", 0xCD},   {"Icirc", 0xCE},    {"Igrave", 0xCC},   {"Iota", 0x399},
    {"Iuml", 0xCF},      {"Kappa", 0x39A},   {"Lambda", 0x39B},  {"Mu", 0x39C},      {"Ntilde", 0xD1},
    {"Nu", 0x39D},       {"OElig", 0x152},   {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Ograve", 0xD2},
    {"Omega", 0x3A9},    {"Omicron", 0x39F}, {"Oslash", 0xD8},   {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"Phi", 0x3A6},      {"Pi", 0x3A0},      {"Prime", 0x2033},  {"Psi", 0x3A8},     {"Rho", 0x3A1},
    {"Scaron", 0x160},   {"Sigma", 0x3A3},   {"THORN", 0xDE},    {"Tau", 0x3A4},     {"Theta", 0x398},
    {"Uacute", 0xDA},    {"Ucirc", 0xDB},    {"Ugrave", 0xD9},   {"Upsilon", 0x3A5}, {"Uuml", 0xDC},
    {"Xi", 0x39E},       {"Yacute", 0xDD},   {"Yuml", 0x178},    {"Zeta", 0x396},    {"aacute", 0xE1},
    {"acirc", 0xE2},     {"acute", 0xB4},    {"aelig", 0xE6},    {"agrave", 0xE0},   {"alefsym", 0x2135},
    {"alpha", 0x3B1},    {"amp", 0x26},      {"and", 0x2227},    {"ang", 0x2220},    {"apos", 0x27},
    {"aring", 0xE5},     {"asymp", 0x2248},  {"atilde", 0xE3},   {"auml", 0xE4},     {"bdquo", 0x201E},
    {"beta", 0x3B2},     {"brvbar", 0xA6},   {"bull", 0x2022},   {"cap", 0x2229},    {"ccedil", 0xE7},
    {"cedil", 0xB8},     {"cent", 0xA2},     {"chi", 0x3C7},     {"circ", 0x2C6},    {"clubs", 0x2663},
    {"cong", 0x2245},    {"copy", 0xA9},     {"crarr", 0x21B5},  {"cup", 0x222A},    {"curren", 0xA4},
    {"dArr", 0x21D3},    {"dagger", 0x2020}, {"darr", 0x2193},   {"deg", 0xB0},      {"delta", 0x3B4},
    {"diams", 0x2666},   {"divide", 0xF7},   {"eacute", 0xE9},   {"ecirc", 0xEA},    {"egrave", 0xE8},
    {"empty", 0x2205},   {"emsp", 0x2003},   {"ensp", 0x2002},   {"epsilon", 0x3B5}, {"equiv", 0x2261},
    {"eta", 0x3B7},      {"eth", 0xF0},      {"euml", 0xEB},     {"euro", 0x20AC},   {"exist", 0x2203},
    {"fnof", 0x192},     {"forall", 0x2200}, {"frac12", 0xBD},   {"frac14", 0xBC},   {"frac34", 0xBE},
    {"frasl", 0x2044},   {"gamma", 0x3B3},   {"ge", 0x2265},     {"gt", 0x3E},       {"hArr", 0x21D4},
    {"harr", 0x2194},    {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED},   {"icirc", 0xEE},
    {"iexcl", 0xA1},     {"igrave", 0xEC},   {"image", 0x2111},  {"infin", 0x221E},  {"int", 0x222B},
    {"iota", 0x3B9},     {"iquest", 0xBF},   {"isin", 0x2208},   {"iuml", 0xEF},     {"kappa", 0x3BA},
    {"lArr", 0x21D0},    {"lambda", 0x3BB},  {"lang", 0x2329},   {"laquo", 0xAB},    {"larr", 0x2190},
    {"lceil", 0x2308},   {"ldquo", 0x201C},  {"le", 0x2264},     {"lfloor", 0x230A}, {"lowast", 0x2217},
    {"loz", 0x25CA},     {"lrm", 0x200E},    {"lsaquo", 0x2039}, {"lsquo", 0x2018},  {"lt", 0x3C},
    {"macr", 0xAF},      {"mdash", 0x2014},  {"micro", 0xB5},    {"middot", 0xB7},   {"minus", 0x2212},
    {"mu", 0x3BC},       {"nabla", 0x2207},  {"nbsp", 0xA0},     {"ndash", 0x2013},  {"ne", 0x2260},
    {"ni", 0x220B},      {"not", 0xAC},      {"notin", 0x2209},  {"nsub", 0x2284},   {"ntilde", 0xF1},
    {"nu", 0x3BD},       {"oacute", 0xF3},   {"ocirc", 0xF4},    {"oelig", 0x153},   {"ograve", 0xF2},
    {"oline", 0x203E},   {"omega", 0x3C9},   {"omicron", 0x3BF}, {"oplus", 0x2295},  {"or", 0x2228},
    {"ordf", 0xAA},      {"ordm", 0xBA},     {"oslash", 0xF8},   {"otilde", 0xF5},   {"otimes", 0x2297},
    {"ouml", 0xF6},      {"para", 0xB6},     {"part", 0x2202},   {"permil", 0x2030}, {"perp", 0x22A5},
    {"phi", 0x3C6},      {"pi", 0x3C0},      {"piv", 0x3D6},     {"plusmn", 0xB1},   {"pound", 0xA3},
    {"prime", 0x2032},   {"prod", 0x220F},   {"prop", 0x221D},   {"psi", 0x3C8},     {"quot", 0x22},
    {"rArr", 0x21D2},    {"radic", 0x221A},  {"rang", 0x232A},   {"raquo", 0xBB},    {"rarr", 0x2192},
    {"rceil", 0x2309},   {"rdquo", 0x201D},  {"real", 0x211C},   {"reg", 0xAE},      {"rfloor", 0x230B},
    {"rho", 0x3C1},      {"rlm", 0x200F},    {"rsaquo", 0x203A}, {"rsquo", 0x2019},  {"sbquo", 0x201A},
    {"scaron", 0x161},   {"sdot", 0x22C5},   {"sect", 0xA7},     {"shy", 0xAD},      {"sigma", 0x3C3},
    {"sigmaf", 0x3C2},   {"sim", 0x223C},    {"spades", 0x2660}, {"sub", 0x2282},    {"sube", 0x2286},
    {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xB9},     {"sup2", 0xB2},     {"sup3", 0xB3},
    {"supe", 0x2287},    {"szlig", 0xDF},    {"tau", 0x3C4},     {"there4", 0x2234}, {"theta", 0x3B8},
    {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE},    {"tilde", 0x2DC},   {"times", 0xD7},
    {"trade", 0x2122},   {"uArr", 0x21D1},   {"uacute", 0xFA},   {"uarr", 0x2191},   {"ucirc", 0xFB},
    {"ugrave", 0xF9},    {"uml", 0xA8},      {"upsih", 0x3D2},   {"upsilon", 0x3C5}, {"uuml", 0xFC},
    {"weierp", 0x2118},  {"xi", 0x3BE},      {"yacute", 0xFD},   {"yen", 0xA5},      {"yuml", 0xFF},
    {"zeta", 0x3B6},     {"zwj", 0x200D},    {"zwnj", 0x200C},
};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kNoBreakSpace = 0xA0;

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == kNoBreakSpace; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Elements whose start and end break the line; a cell only parts its neighbours by a space.
bool breaksLine(std::string_view name) {
    static constexpr const char* kBlocks[] = {
        "address", "article", "aside",    "blockquote", "br",     "caption", "dd",    "details", "dialog", "div",
        "dl",      "dt",      "fieldset", "figcaption", "figure", "footer",  "form",  "h1",      "h2",     "h3",
        "h4",      "h5",      "h6",       "header",     "hr",     "li",      "main",  "nav",     "ol",     "p",
        "pre",     "section", "summary",  "table",      "tbody",  "tfoot",   "thead", "tr",      "ul"};
    return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const char* b) { return name == b; });
}

bool isMediaElement(std::string_view name) {
    static constexpr const char* kMedia[] = {"img", "audio", "video", "object", "embed", "source", "picture"};
    return std::any_of(std::begin(kMedia), std::end(kMedia), [&](const char* m) { return name == m; });
}

struct Tag {
    std::string name;  // lower case; empty for a comment, a declaration or a processing instruction
    bool closing = false;
    std::size_t end = 0;  // just past its '>'
};

// The tag that starts at html[at] == '<', or nothing when the '<' is text (as in "a < b").
bool readTag(std::string_view html, std::size_t at, Tag& tag) {
    const std::size_t n = html.size();
    if (at + 1 >= n) return false;
    if (html.substr(at, 4) == "<!--") {
        const std::size_t close = html.find("-->", at + 4);
        tag = Tag{{}, false, close == std::string_view::npos ? n : close + 3};
        return true;
    }
    std::size_t i = at + 1;
    if (html[i] == '!' || html[i] == '?') {
        const std::size_t close = html.find('>', i);
        tag = Tag{{}, false, close == std::string_view::npos ? n : close + 1};
        return true;
    }
    tag = Tag{};
    if (html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    if (i >= n || !isAsciiLetter(html[i])) return false;
    while (i < n && (isAsciiLetter(html[i]) || isAsciiDigit(html[i]))) tag.name += lowerAscii(html[i++]);
    // The attributes, whose quoted values may hold a '>'.
    while (i < n && html[i] != '>') {
        if (html[i] == '"' || html[i] == '\'') {
            const std::size_t close = html.find(html[i], i + 1);
            i = close == std::string_view::npos ? n : close + 1;
        } else {
            ++i;
        }
    }
    tag.end = i < n ? i + 1 : n;
    return true;
}

// The character a reference at html[at] == '&' stands for, and where it ends; nothing when the
// '&' starts no reference the import knows (it is then text as it stands).
bool readReference(std::string_view html, std::size_t at, char32_t& code, std::size_t& end) {
    const std::size_t semicolon = html.find(';', at + 1);
    if (semicolon == std::string_view::npos || semicolon - at > 33) return false;
    const std::string_view body = html.substr(at + 1, semicolon - at - 1);
    if (body.empty()) return false;
    end = semicolon + 1;
    if (body[0] == '#') {
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8) return false;
        std::uint32_t value = 0;
        for (char c : digits) {
            int d = -1;
            if (isAsciiDigit(c)) d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return false;
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        }
        const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        code = valid ? static_cast<char32_t>(value) : kReplacement;
        return true;
    }
    const std::string key(body);
    const auto* found =
        std::lower_bound(std::begin(kEntities), std::end(kEntities), key,
                         [](const Entity& e, const std::string& k) { return std::strcmp(e.name, k.c_str()) < 0; });
    if (found == std::end(kEntities) || key != found->name) return false;
    code = found->code;
    return true;
}

// The text as it is shown: one space for a run of white space, '\n' where a line breaks.
class Shown {
public:
    void character(char32_t c) {
        if (isSpace(c)) {
            space_ = true;
            return;
        }
        if (c < 0x20 || c == 0x7F) return;  // controls show nothing
        flushSpace();
        appendUtf8(text_, c);
    }
    void byte(char b) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80) character(u);
        else {
            flushSpace();
            text_ += b;
        }
    }
    void space() { space_ = true; }
    void lineBreak() {
        text_ += '\n';
        space_ = false;
    }
    const std::string& text() const { return text_; }

private:
    void flushSpace() {
        if (space_ && !text_.empty() && text_.back() != '\n') text_ += ' ';
        space_ = false;
    }
    std::string text_;
    bool space_ = false;
};

std::string trimmedLines(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t first = start, last = end;
        while (first < last && text[first] == ' ') ++first;
        while (last > first && text[last - 1] == ' ') --last;
        if (last > first) {
            if (!out.empty()) out += '\n';
            out.append(text, first, last - first);
        }
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string plainTextOfHtml(std::string_view html) {
    Shown shown;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        Tag tag;
        if (c == '<' && readTag(html, i, tag)) {
            i = tag.end;
            if (breaksLine(tag.name)) shown.lineBreak();
            else if (tag.name == "td" || tag.name == "th") shown.space();
            if (!tag.closing && (tag.name == "script" || tag.name == "style")) {
                // What they hold is no text; it ends at their end tag.
                std::size_t close = i;
                for (;;) {
                    close = html.find("</", close);
                    if (close == std::string_view::npos) {
                        i = html.size();
                        break;
                    }
                    if (equalsNoCase(html.substr(close + 2, tag.name.size()), tag.name)) {
                        Tag end;
                        i = readTag(html, close, end) ? end.end : close + 2;
                        break;
                    }
                    close += 2;
                }
            }
            continue;
        }
        char32_t code = 0;
        std::size_t end = 0;
        if (c == '&' && readReference(html, i, code, end)) {
            shown.character(code);
            i = end;
            continue;
        }
        if (c == '\xC2' && i + 1 < html.size() && html[i + 1] == '\xA0') {
            shown.space();
            i += 2;
            continue;
        }
        shown.byte(c);
        ++i;
    }
    const std::string lines = trimmedLines(shown.text());
    // Bytes that are no UTF-8 come out as U+FFFD.
    return QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size())).toStdString();
}

bool htmlHoldsMedia(std::string_view html) {
    std::size_t i = html.find('<');
    while (i != std::string_view::npos) {
        Tag tag;
        if (readTag(html, i, tag)) {
            if (!tag.closing && isMediaElement(tag.name)) return true;
            i = html.find('<', tag.end);
        } else {
            i = html.find('<', i + 1);
        }
    }
    return false;
}
