#include "import/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QString>
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

// The HTML is parsed by libxml2's HTML parser, as forgiving as a browser of the broken markup
// that note fields hold: it decodes the character references and knows which elements hold no
// text. What is read here is only the tree it makes.
namespace {

struct DocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

// The field as a document: its bytes made UTF-8 first (others become U+FFFD), so that the parser
// never stops at a byte it cannot read. Nothing when the field is empty.
Document parsed(std::string_view html) {
    const QByteArray utf8 = QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())).toUtf8();
    if (utf8.isEmpty() || utf8.size() > INT_MAX) return nullptr;
    return Document(htmlReadMemory(
        utf8.constData(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_COMPACT));
}

std::string_view nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

bool oneOf(std::string_view name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Elements whose start and end break the line; a cell only parts its neighbours by a space.
bool breaksLine(std::string_view name) {
    return oneOf(
        name, {"address", "article", "aside",    "blockquote", "br",     "caption", "dd",    "details", "dialog", "div",
               "dl",      "dt",      "fieldset", "figcaption", "figure", "footer",  "form",  "h1",      "h2",     "h3",
               "h4",      "h5",      "h6",       "header",     "hr",     "li",      "main",  "nav",     "ol",     "p",
               "pre",     "section", "summary",  "table",      "tbody",  "tfoot",   "thead", "tr",      "ul"});
}

bool isMediaElement(std::string_view name) {
    return oneOf(name, {"img", "audio", "video", "object", "embed", "source", "picture"});
}

// Visits the tree in document order without recursion (a field may nest deeply): enter for an
// element (false: skip what it holds), text for a text node, leave after an element's content.
template <typename Enter, typename Text, typename Leave>
void walk(xmlNode* node, Enter enter, Text text, Leave leave) {
    std::vector<xmlNode*> open;
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            if (enter(node) && node->children) {
                open.push_back(node);
                node = node->children;
                continue;
            }
            leave(node);
        } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            text(node);
        }
        while (!node->next && !open.empty()) {
            node = open.back();
            open.pop_back();
            leave(node);
        }
        node = node->next;
    }
}

// The text as shown: runs of white space one space, line breaks where blocks end, controls left
// out; then each line trimmed and blank lines dropped.
class Shown {
public:
    void text(std::string_view utf8) {
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f') {
                space();
            } else if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xA0) {
                space();  // a no-break space is a space in a frame
                ++i;
            } else if (b < 0x20 || b == 0x7F) {
                continue;
            } else if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
                ++i;  // the C1 controls
            } else {
                if (pendingSpace_ && !out_.empty() && out_.back() != '\n') out_ += ' ';
                pendingSpace_ = false;
                out_ += static_cast<char>(b);
            }
        }
    }
    void space() { pendingSpace_ = true; }
    void lineBreak() {
        pendingSpace_ = false;
        out_ += '\n';
    }
    std::string lines() const {
        std::string result;
        std::size_t start = 0;
        while (start <= out_.size()) {
            std::size_t end = out_.find('\n', start);
            if (end == std::string::npos) end = out_.size();
            std::string_view line(out_.data() + start, end - start);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
            if (!line.empty()) {
                if (!result.empty()) result += '\n';
                result += line;
            }
            start = end + 1;
        }
        return result;
    }

private:
    std::string out_;
    bool pendingSpace_ = false;
};

}  // namespace

std::string plainTextOfHtml(std::string_view html) {
    const Document doc = parsed(html);
    if (!doc) return {};
    Shown shown;
    walk(
        xmlDocGetRootElement(doc.get()),
        [&](xmlNode* element) {
            const std::string_view name = nameOf(element);
            if (name == "script" || name == "style") return false;
            if (breaksLine(name)) shown.lineBreak();
            else if (name == "td" || name == "th") shown.space();
            return true;
        },
        [&](xmlNode* text) { shown.text(reinterpret_cast<const char*>(text->content)); },
        [&](xmlNode* element) {
            if (breaksLine(nameOf(element))) shown.lineBreak();
        });
    return shown.lines();
}

bool htmlHoldsMedia(std::string_view html) {
    const Document doc = parsed(html);
    if (!doc) return false;
    bool media = false;
    walk(
        xmlDocGetRootElement(doc.get()),
        [&](xmlNode* element) {
            media = media || isMediaElement(nameOf(element));
            return !media;
        },
        [](xmlNode*) {}, [](xmlNode*) {});
    return media;
}
