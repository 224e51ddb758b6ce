#include "import/Kvtml.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "import/DeckText.h"
#include "import/SourceBytes.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace {

// Far deeper than any lesson tree a program writes; the reader's own recursion stays bounded.
constexpr int kMaxLessonDepth = 64;

struct Translation {
    std::string text;
    std::string comment;
    std::string pronunciation;
};

struct Entry {
    std::string id;
    bool inactive = false;
    std::map<std::string, Translation> translations;  // by identifier id
};

// Where the first byte lies that is no part of a UTF-8 sequence: line and column, from 1. The
// XML reader tells such a fault only where its decoding began.
std::optional<std::pair<int, int>> firstInvalidUtf8(std::string_view bytes) {
    TextRule rule;
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (n == 0 || i + n > bytes.size() || (rule = TextRule{}, rule.see(bytes.substr(i, n)), !rule.validUtf8()))
            return std::make_pair(line, static_cast<int>(i - lineStart + 1));
        i += n;
    }
    return std::nullopt;
}

// Whether the file's XML declaration names UTF-8 or no code (XML then takes UTF-8, or UTF-16
// by a byte-order mark of UTF-16).
bool declaresUtf8(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return false;
    QXmlStreamReader xml(QByteArray(bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 1024))));
    if (xml.readNext() != QXmlStreamReader::StartDocument) return true;  // no declaration to read
    const QString declared = xml.documentEncoding().toString().toLower();
    return declared.isEmpty() || declared == u"utf-8" || declared == u"utf8";
}

class KvtmlReader {
public:
    KvtmlReader(std::string_view bytes, std::string source, const DeckOptions& options)
        : bytes_(bytes),
          xml_(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))),
          source_(std::move(source)),
          options_(options) {
        // Nothing here is expanded beyond this; a DTD that declares entities is refused anyway.
        xml_.setEntityExpansionLimit(0);
    }

    Deck read() {
        deck_.source = source_;
        if (!nextElement()) fail("the file holds no element; a KVTML file begins with <kvtml>.");
        if (xml_.name() != u"kvtml") fail("the first element is <" + name() + ">, not <kvtml>: this is no KVTML file.");
        const bool version2 = xml_.attributes().value(QLatin1String("version")).startsWith(u"2");
        if (version2) readVersion2();
        else readVersion1();
        finish();
        return std::move(deck_);
    }

private:
    [[noreturn]] void fail(const std::string& what) {
        throw ProgramError::content(source_, static_cast<int>(xml_.lineNumber()),
                                    "column " + std::to_string(xml_.columnNumber() + 1) + ": " + what);
    }

    void checkError() {
        if (!xml_.hasError()) return;
        const QString declared = xml_.documentEncoding().toString().toLower();
        const bool utf8 = declared.isEmpty() || declared == u"utf-8" || declared == u"utf8";
        if (auto at = utf8 ? firstInvalidUtf8(bytes_) : std::nullopt)
            throw ProgramError::content(source_, at->first,
                                        "column " + std::to_string(at->second) +
                                            ": the file is not well formed XML: the bytes here are not UTF-8, the "
                                            "code it declares or XML takes when it declares none.");
        fail("the file is not well formed XML: " + xml_.errorString().toStdString());
    }

    // The next start element inside the current one; false at its end.
    bool nextElement() {
        for (;;) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            checkError();
            switch (token) {
                case QXmlStreamReader::StartElement:
                    return true;
                case QXmlStreamReader::EndElement:
                case QXmlStreamReader::EndDocument:
                    return false;
                case QXmlStreamReader::DTD:
                    if (!xml_.entityDeclarations().isEmpty())
                        fail(
                            "the file declares entities in its DTD; KVTML has none, and the import does not "
                            "expand them.");
                    break;
                case QXmlStreamReader::EntityReference:
                    fail("the file refers to the entity &" + xml_.name().toString().toStdString() +
                         "; that it does not declare.");
                default:
                    break;
            }
        }
    }

    std::string name() const { return xml_.name().toString().toStdString(); }

    std::string text() {
        const QString t = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        checkError();
        return t.toStdString();
    }

    void skip() {
        xml_.skipCurrentElement();
        checkError();
    }

    // Version 2: identifiers, entries, lessons, each a list of its own.
    void readVersion2() {
        while (nextElement()) {
            if (xml_.name() == u"information") readInformation();
            else if (xml_.name() == u"identifiers") readIdentifiers();
            else if (xml_.name() == u"entries") readEntries();
            else if (xml_.name() == u"lessons") readLessons({}, 0);
            else skip();
        }
    }

    void readInformation() {
        while (nextElement()) {
            if (xml_.name() == u"title") deck_.title = joinedLines(text());
            else skip();
        }
    }

    static std::string joinedLines(const std::string& text) {
        std::string out;
        for (const auto& line : deckLines(text)) out += (out.empty() ? "" : " ") + line;
        return out;
    }

    void readIdentifiers() {
        while (nextElement()) {
            if (xml_.name() == u"identifier") {
                identifiers_.push_back(xml_.attributes().value(QLatin1String("id")).toString().toStdString());
                std::string label;
                while (nextElement()) {
                    if (xml_.name() == u"name" || (xml_.name() == u"locale" && label.empty()))
                        label = joinedLines(text());
                    else skip();
                }
                labels_.push_back(label);
            } else {
                skip();
            }
        }
    }

    void readEntries() {
        while (nextElement()) {
            if (xml_.name() != u"entry") {
                skip();
                continue;
            }
            Entry entry;
            entry.id = xml_.attributes().value(QLatin1String("id")).toString().toStdString();
            while (nextElement()) {
                if (xml_.name() == u"inactive") {
                    entry.inactive = joinedLines(text()) == "true";
                } else if (xml_.name() == u"translation") {
                    const std::string id = xml_.attributes().value(QLatin1String("id")).toString().toStdString();
                    Translation t;
                    while (nextElement()) {
                        if (xml_.name() == u"text") t.text = text();
                        else if (xml_.name() == u"comment") t.comment = text();
                        else if (xml_.name() == u"pronunciation") t.pronunciation = text();
                        else skip();
                    }
                    entry.translations.emplace(id, std::move(t));
                } else {
                    skip();
                }
            }
            // Both entries of an id met twice are kept, and a lesson naming the id takes both.
            if (!seenIds_.insert(entry.id).second) sharedIds_.insert(entry.id);
            entries_.push_back(std::move(entry));
        }
    }

    // A container: its name, the entries it names and the containers inside it.
    void readLessons(const std::vector<std::string>& path, int depth) {
        if (depth > kMaxLessonDepth) fail("lessons nested more than " + std::to_string(kMaxLessonDepth) + " deep.");
        std::vector<std::string> here = path;
        bool named = depth == 0;
        while (nextElement()) {
            if (xml_.name() == u"container" || xml_.name() == u"lesson") {
                if (!named) nameLesson(here);
                named = true;
                readLessons(here, depth + 1);
            } else if (xml_.name() == u"name" && depth > 0) {
                here.push_back(joinedLines(text()));
                if (here.back().empty()) here.back() = "Lesson " + std::to_string(++lessonsUnnamed_);
                named = true;
            } else if (xml_.name() == u"entry" && depth > 0) {
                if (!named) nameLesson(here);
                named = true;
                lessonOf_.emplace(xml_.attributes().value(QLatin1String("id")).toString().toStdString(), here);
                if (std::find(lessonOrder_.begin(), lessonOrder_.end(), here) == lessonOrder_.end())
                    lessonOrder_.push_back(here);
                skip();
            } else {
                skip();
            }
        }
    }

    void nameLesson(std::vector<std::string>& here) { here.push_back("Lesson " + std::to_string(++lessonsUnnamed_)); }

    // Version 1: <e> entries of <o> (original) and <t> (translation), a lesson number in m.
    void readVersion1() {
        int count = 0;
        while (nextElement()) {
            if (xml_.name() == u"lesson") {
                while (nextElement()) {
                    if (xml_.name() == u"desc") {
                        const std::string no = xml_.attributes().value(QLatin1String("no")).toString().toStdString();
                        lessonNames1_[no] = joinedLines(text());
                    } else {
                        skip();
                    }
                }
                continue;
            }
            if (xml_.name() != u"e") {
                skip();
                continue;
            }
            Entry entry;
            entry.id = std::to_string(count++);
            const std::string lesson = xml_.attributes().value(QLatin1String("m")).toString().toStdString();
            Translation o;
            Translation t;
            while (nextElement()) {
                if (xml_.name() == u"o") o.text = text();
                else if (xml_.name() == u"t" && t.text.empty()) t.text = text();
                else skip();
            }
            entry.translations.emplace("0", std::move(o));
            entry.translations.emplace("1", std::move(t));
            if (!lesson.empty() && lesson != "0") lessonsOf1_.emplace(entry.id, lesson);
            entries_.push_back(std::move(entry));
        }
        identifiers_ = {"0", "1"};
        labels_ = {"original", "translation"};
        for (const auto& [id, no] : lessonsOf1_) {
            auto name = lessonNames1_.find(no);
            std::vector<std::string> here{name != lessonNames1_.end() && !name->second.empty() ? name->second
                                                                                               : "Lesson " + no};
            lessonOf_.emplace(id, here);
        }
        for (const auto& entry : entries_)
            if (auto l = lessonOf_.find(entry.id); l != lessonOf_.end())
                if (std::find(lessonOrder_.begin(), lessonOrder_.end(), l->second) == lessonOrder_.end())
                    lessonOrder_.push_back(l->second);
    }

    const Translation* translation(const Entry& entry, std::size_t identifier) const {
        if (identifier >= identifiers_.size()) return nullptr;
        auto t = entry.translations.find(identifiers_[identifier]);
        return t == entry.translations.end() ? nullptr : &t->second;
    }

    static void addExtra(std::vector<std::string>& answer, const std::string& text) {
        for (auto& line : deckLines(text)) answer.push_back(std::move(line));
    }

    void finish() {
        // Anything after the root element but comments is a fault the XML reader reports.
        while (!xml_.atEnd()) xml_.readNext();
        checkError();
        const std::size_t sides = identifiers_.size();
        if (sides == 0)
            throw ProgramError::content(source_, 0,
                                        "The file names no identifier (language), so it has no side to ask.");
        const auto question = static_cast<std::size_t>(options_.questionSide);
        if (options_.questionSide < 0 || (sides >= 2 && question >= sides) || (sides == 1 && question != 0)) {
            std::string named;
            for (std::size_t i = 0; i < sides; ++i)
                named += (i ? ", " : "") + std::to_string(i) + (labels_[i].empty() ? "" : " " + labels_[i]);
            throw ProgramError::content(source_, 0,
                                        "--question-side " + std::to_string(options_.questionSide) + ": the file has " +
                                            counted(sides, "identifier", "identifiers") + " (" + named + ").");
        }
        const std::size_t answer = question == 0 ? 1 : 0;

        for (const auto& path : lessonOrder_) deck_.parts.push_back(DeckPart{path, {}});
        std::size_t inactive = 0;
        std::size_t oneSided = 0;
        for (const Entry& entry : entries_) {
            if (entry.inactive) {
                ++inactive;
                continue;
            }
            DeckFrame frame;
            frame.where = "entry " + entry.id;
            if (sides >= 2) {
                const Translation* q = translation(entry, question);
                const Translation* a = translation(entry, answer);
                if (q) frame.question = deckLines(q->text);
                if (a) frame.answer = deckLines(a->text);
                if (options_.extras) {
                    if (a) addExtra(frame.answer, a->pronunciation);
                    if (a) addExtra(frame.answer, a->comment);
                    if (q) addExtra(frame.answer, q->comment);
                }
            } else if (const Translation* t = translation(entry, 0)) {
                frame.question = deckLines(t->comment);
                frame.answer = deckLines(t->text);
                if (options_.extras) addExtra(frame.answer, t->pronunciation);
            }
            if (frame.question.empty() || frame.answer.empty()) {
                ++oneSided;
                continue;
            }
            auto lesson = lessonOf_.find(entry.id);
            partOf(deck_, lesson == lessonOf_.end() ? std::vector<std::string>{} : lesson->second)
                .frames.push_back(std::move(frame));
        }
        std::erase_if(deck_.parts, [](const DeckPart& p) { return p.frames.empty(); });
        for (const auto& id : sharedIds_)
            deck_.warnings.push_back("more than one entry has the id " + id + "; each is imported.");
        if (inactive > 0)
            deck_.warnings.push_back(counted(inactive, "inactive entry", "inactive entries") + " skipped.");
        if (oneSided > 0)
            deck_.warnings.push_back(counted(oneSided, "entry", "entries") +
                                     (sides >= 2 ? " without both a question and an answer skipped."
                                                 : " without both a comment (the question) and a text (the answer) "
                                                   "skipped."));
    }

    std::string_view bytes_;
    QXmlStreamReader xml_;
    std::string source_;
    DeckOptions options_;
    Deck deck_;
    std::vector<std::string> identifiers_;
    std::vector<std::string> labels_;
    std::vector<Entry> entries_;
    std::set<std::string> seenIds_;
    std::set<std::string> sharedIds_;
    std::map<std::string, std::vector<std::string>> lessonOf_;  // the first lesson that names an entry
    std::vector<std::vector<std::string>> lessonOrder_;
    int lessonsUnnamed_ = 0;
    std::map<std::string, std::string> lessonNames1_;
    std::map<std::string, std::string> lessonsOf1_;
};

}  // namespace

Deck readKvtmlBytes(std::string_view bytes, const std::string& source, const DeckOptions& options) {
    // A file that declares UTF-8 (or no code, which in XML is UTF-8) while its bytes are not
    // UTF-8 was written in a one-byte code by its program: it is read by the programs' text
    // rule, as Windows-1252, and the import says so.
    const auto at = firstInvalidUtf8(bytes);
    if (!at || !declaresUtf8(bytes)) return KvtmlReader(bytes, source, options).read();
    std::string_view body = bytes;
    if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
    const std::string text = decodeText(body, TextCode::Cp1252);
    Deck deck = KvtmlReader(text, source, options).read();
    deck.warnings.insert(deck.warnings.begin(),
                         "The file declares UTF-8, but its bytes are not UTF-8 (the first at line " +
                             std::to_string(at->first) + ", column " + std::to_string(at->second) +
                             "); it is read as Windows-1252, as the programs read such text.");
    return deck;
}

Deck readKvtml(const std::string& path, const DeckOptions& options) {
    return readKvtmlBytes(readSourceBytes(path), path, options);
}
