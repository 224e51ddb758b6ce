/*
 * Writes a scene as SVG text, shape by shape in the order of the list, so that later shapes cover
 * earlier ones as they do in a painter. Numbers go through num(), colours through colour() and
 * texts through xmlText(), which keeps the form of the numbers independent of the locale and the
 * markup well formed. Stars and flags take their corners from outlineOf().
 */
#include <charconv>

#include <QString>

#include "chart/view/Render.h"
#include "platform/qt/QtText.h"

namespace chart {
namespace {

std::string num(double v) {
    char buffer[64];
    // std::to_chars writes a point whatever the locale, where a decimal comma would break the
    // coordinates.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    // A number too long for the buffer is written as 0.
    if (ec != std::errc()) return "0";
    std::string s(buffer, end);
    while (s.back() == '0') s.pop_back();
    // 12.50 becomes "12.5" and 100.00 becomes "100": the point stops the loop above, so zeros
    // before it stay.
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 is rounded to "-0.00" and trimmed to "-0".
    return s == "-0" ? "0" : s;
}

std::string colour(Color c) {
    static const char* const hex = "0123456789abcdef";
    std::string s = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        // The high four bits, then the low four: 200 is 12 and 8, so "c8".
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

// UTF-8 text as XML text: markup characters escaped, control codes (not allowed in XML 1.0)
// shown as "?", bytes that are no UTF-8 as the replacement character.
std::string xmlText(const std::string& text) {
    std::string utf8 = qtText(text).toUtf8().toStdString();
    std::string out;
    for (char c : utf8) {
        // Where char is signed, the bytes of a letter such as "é" are negative and would pass for
        // control codes. Tabs and line breaks are below 32 too and also become "?".
        auto u = static_cast<unsigned char>(c);
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (u < 32) out += '?';
        else out += c;
    }
    return out;
}

}  // namespace

std::string svgOf(const Scene& scene) {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(scene.width) + "\" height=\"" +
           std::to_string(scene.height) + "\" viewBox=\"0 0 " + std::to_string(scene.width) + " " +
           std::to_string(scene.height) + "\" font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\">\n";
    // SVG has no background of its own; without this the chart would be transparent.
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    for (const Shape& s : scene.shapes) {
        const std::string stroke = "stroke=\"" + colour(s.color) + "\" stroke-width=\"" + num(s.width) + "\"";
        switch (s.kind) {
            case Shape::Kind::Line:
                out += "<line x1=\"" + num(s.x1) + "\" y1=\"" + num(s.y1) + "\" x2=\"" + num(s.x2) + "\" y2=\"" +
                       num(s.y2) + "\" " + stroke + (s.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
                break;
            case Shape::Kind::Dot:
                out += "<circle cx=\"" + num(s.x1) + "\" cy=\"" + num(s.y1) + "\" r=\"" + num(s.size) + "\" fill=\"" +
                       colour(s.color) + "\"/>\n";
                break;
            case Shape::Kind::Cross:
                // Both strokes in one path: a cross at 10, 20 of size 3 gives "M7 17L13 23M7 23L13
                // 17".
                out += "<path d=\"M" + num(s.x1 - s.size) + " " + num(s.y1 - s.size) + "L" + num(s.x1 + s.size) + " " +
                       num(s.y1 + s.size) + "M" + num(s.x1 - s.size) + " " + num(s.y1 + s.size) + "L" +
                       num(s.x1 + s.size) + " " + num(s.y1 - s.size) + "\" " + stroke + " fill=\"none\"/>\n";
                break;
            case Shape::Kind::Star:
            case Shape::Kind::Flag: {
                // A flag is a star's filled outline with a pole drawn first, so the outline lies
                // over it.
                if (s.kind == Shape::Kind::Flag)
                    out += "<line x1=\"" + num(s.x1) + "\" y1=\"" + num(s.y1) + "\" x2=\"" + num(s.x2) + "\" y2=\"" +
                           num(s.y2) + "\" " + stroke + "/>\n";
                out += "<polygon points=\"";
                bool first = true;
                for (const ShapePoint& p : outlineOf(s)) {
                    // Pairs are parted by a space, with none before the first: "1,2 3,4".
                    out += (first ? "" : " ") + num(p.x) + "," + num(p.y);
                    first = false;
                }
                out += "\" fill=\"" + colour(s.color) + "\"/>\n";
                break;
            }
            case Shape::Kind::Text: {
                // The viewer measures the text and aligns it, so no width is needed here.
                const char* anchor = s.anchor == Shape::Anchor::Middle ? "middle"
                                     : s.anchor == Shape::Anchor::End  ? "end"
                                                                       : "start";
                out += "<text x=\"" + num(s.x1) + "\" y=\"" + num(s.y1) + "\" font-size=\"" + num(s.size) +
                       "\" text-anchor=\"" + anchor + "\" fill=\"" + colour(s.color) + "\"";
                if (s.bold) out += " font-weight=\"bold\"";
                // The turn is about the text's own point; without the two coordinates it would be
                // about the corner of the drawing.
                if (s.vertical) out += " transform=\"rotate(-90 " + num(s.x1) + " " + num(s.y1) + ")\"";
                out += ">" + xmlText(s.text) + "</text>\n";
                break;
            }
        }
    }
    out += "</svg>\n";
    return out;
}

}  // namespace chart
