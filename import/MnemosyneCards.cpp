#include "import/MnemosyneCards.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "import/HtmlText.h"
#include "import/ZipArchive.h"
#include "platform/ProgramError.h"

namespace {

constexpr std::uint64_t kMemberLimit = 500'000'000;
constexpr const char* kCardsMember = "cards.xml";
constexpr const char* kUntagged = "__UNTAGGED__";

// The log entries an export holds, by their event type.
constexpr int kAddedCard = 6;
constexpr int kAddedTag = 10;
constexpr int kAddedFact = 16;
constexpr int kAddedCardType = 22;

// A log entry's children, in the order the file gives them.
using Children = std::vector<std::pair<std::string, std::string>>;

std::string valueOf(const Children& children, const std::string& key) {
    for (const auto& [name, value] : children) {
        if (name == key) return value;
    }
    return {};
}

struct Fact {
    Children data;
    std::size_t number = 0;  // from 1, in the order of the file
    bool hasCard = false;
    std::string cardType;
    std::string tags;  // of its first card
};

struct Entry {
    int type = 0;
    std::string id, fact, cardType, tags;
    Children children;
};

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + separator.size();
    }
}

std::vector<std::string> linesOf(const std::string& field) {
    std::string html;
    for (char c : field) {
        if (c == '\n') html += "<br>";
        else html += c;
    }
    const std::string text = plainTextOfHtml(html);
    return text.empty() ? std::vector<std::string>{} : split(text, "\n");
}

// Mnemosyne's cloze: "[text]" or "[text:hint]", every one hidden in the one question.
void cloze(const std::string& field, std::string& shown, std::vector<std::string>& hidden) {
    std::size_t i = 0;
    for (;;) {
        const std::size_t open = field.find('[', i);
        const std::size_t close = open == std::string::npos ? open : field.find(']', open + 1);
        if (close == std::string::npos) {
            shown += field.substr(i);
            return;
        }
        shown += field.substr(i, open - i);
        const std::string inside = field.substr(open + 1, close - open - 1);
        const std::size_t colon = inside.find(':');
        hidden.push_back(inside.substr(0, colon));
        shown += "[" + (colon == std::string::npos ? std::string("...") : inside.substr(colon + 1)) + "]";
        i = close + 1;
    }
}

std::string baseType(const std::string& cardType) { return cardType.substr(0, cardType.find("::")); }

std::string builtInTypeName(const std::string& base) {
    static const std::map<std::string, std::string> kNames = {
        {"1", "Front-to-back only"}, {"2", "Front-to-back and back-to-front"},
        {"3", "Vocabulary"},         {"4", "Map"},
        {"5", "Cloze deletion"},     {"6", "Sentence"}};
    const auto it = kNames.find(base);
    return it == kNames.end() ? base : it->second;
}

std::string toStd(const QString& text) { return text.toStdString(); }

class CardsReader {
public:
    CardsReader(const std::string& path, const DeckOptions& options) : path_(path), options_(options) {
        deck_.source = path;
    }

    Deck read() {
        const ZipArchive zip(path_);
        if (!zip.has(kCardsMember))
            throw ProgramError::content(path_, 0, "zip archive: it holds no cards.xml, so it is no Mnemosyne export.");
        if (zip.has("METADATA")) title(zip.read("METADATA", kMemberLimit));
        parse(zip.read(kCardsMember, kMemberLimit));
        makeFrames();
        return std::move(deck_);
    }

private:
    [[noreturn]] void fail(qint64 line, const std::string& what) const {
        throw ProgramError::content(path_, 0,
                                    std::string(kCardsMember) + " line " + std::to_string(line) + ": " + what);
    }

    void title(const std::string& metadata) {
        for (const auto& line : split(metadata, "\n")) {
            if (line.rfind("card_set_name:", 0) == 0) {
                std::string name = line.substr(14);
                while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
                deck_.title = plainTextOfHtml(name);
            }
        }
    }

    void parse(const std::string& bytes) {
        QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
        // cards.xml never declares a document type; one that does may hold an entity bomb, and it
        // is refused before any of its entities is used.
        auto next = [&] {
            xml.readNext();
            if (xml.tokenType() == QXmlStreamReader::DTD)
                fail(xml.lineNumber(), "it declares a document type, which Mnemosyne's export never does.");
        };
        while (!xml.atEnd() && !xml.isStartElement()) next();
        if (xml.hasError()) fail(xml.lineNumber(), toStd(xml.errorString()) + ".");
        if (xml.name() != QLatin1String("openSM2sync"))
            fail(xml.lineNumber(), "its root is <" + toStd(xml.name().toString()) +
                                       ">, not <openSM2sync>, so it is no Mnemosyne export.");
        int depth = 1;
        Entry entry;
        std::string key;
        std::string text;
        qint64 entryLine = 0;
        while (!xml.atEnd()) {
            next();
            if (xml.isStartElement()) {
                ++depth;
                if (depth == 2) {
                    entry = Entry{};
                    entryLine = xml.lineNumber();
                    if (xml.name() != QLatin1String("log")) continue;
                    const auto a = xml.attributes();
                    entry.type = a.value("type").toInt();
                    entry.id = toStd(a.value("o_id").toString());
                    entry.fact = toStd(a.value("fact").toString());
                    entry.cardType = toStd(a.value("card_t").toString());
                    entry.tags = toStd(a.value("tags").toString());
                } else if (depth == 3) {
                    key = toStd(xml.name().toString());
                    text.clear();
                }
            } else if (xml.isCharacters() && depth == 3) {
                text += toStd(xml.text().toString());
            } else if (xml.isEndElement()) {
                if (depth == 3) entry.children.emplace_back(key, text);
                if (depth == 2) add(entry, entryLine);
                --depth;
            }
        }
        if (xml.hasError()) fail(xml.lineNumber(), toStd(xml.errorString()) + ".");
    }

    void add(Entry& entry, qint64 line) {
        switch (entry.type) {
            case kAddedTag:
                tags_[entry.id] = valueOf(entry.children, "name");
                break;
            case kAddedCardType:
                cardTypeNames_[entry.id] = valueOf(entry.children, "name");
                break;
            case kAddedFact: {
                if (facts_.count(entry.id)) fail(line, "fact " + entry.id + " is added twice.");
                Fact& fact = facts_[entry.id];
                fact.data = std::move(entry.children);
                fact.number = facts_.size();
                order_.push_back(entry.id);
                break;
            }
            case kAddedCard: {
                const auto fact = facts_.find(entry.fact);
                if (fact == facts_.end())
                    fail(line, "a card names fact " + entry.fact + ", which comes before it nowhere in the file.");
                if (!fact->second.hasCard) {
                    fact->second.hasCard = true;
                    fact->second.cardType = entry.cardType;
                    fact->second.tags = entry.tags;
                }
                break;
            }
            default:
                break;  // media files, fact views and the like hold no text of a card
        }
    }

    std::vector<std::string> pathOf(const Fact& fact) const {
        for (const auto& id : split(fact.tags, ",")) {
            const auto tag = tags_.find(id);
            if (tag == tags_.end() || tag->second == kUntagged || tag->second.empty()) continue;
            std::vector<std::string> path;
            for (auto& part : split(tag->second, "::")) {
                if (!part.empty()) path.push_back(std::move(part));
            }
            return path;
        }
        return {};
    }

    std::string typeName(const std::string& cardType) const {
        const auto named = cardTypeNames_.find(cardType);
        return named != cardTypeNames_.end() && !named->second.empty() ? named->second
                                                                       : builtInTypeName(baseType(cardType));
    }

    void makeFrames() {
        std::map<std::vector<std::string>, std::vector<DeckFrame>> parts;
        std::set<std::string> mediaTypes;
        std::size_t withoutCard = 0, empty = 0;
        for (const auto& id : order_) {
            const Fact& fact = facts_.at(id);
            if (!fact.hasCard) {
                ++withoutCard;
                continue;
            }
            auto field = [&](const std::string& key) { return valueOf(fact.data, key); };
            const std::string base = baseType(fact.cardType);
            std::string question, answer;
            std::vector<std::string> extras;
            bool isCloze = false;
            if (base == "1" || base == "2") {
                question = field("f");
                answer = field("b");
            } else if (base == "3" || base == "6") {
                question = field("f");
                answer = field("m_1");
                if (options_.extras) extras = {field("p_1"), field("n")};
            } else if (base == "5") {
                isCloze = true;
                question = field("text");
            } else if (!fact.data.empty()) {
                question = fact.data[0].second;
                if (fact.data.size() > 1) answer = fact.data[1].second;
            }
            bool media = htmlHoldsMedia(question) || htmlHoldsMedia(answer);
            for (const auto& extra : extras) media = media || htmlHoldsMedia(extra);
            if (media) mediaTypes.insert(typeName(fact.cardType));

            DeckFrame frame;
            frame.where = "fact " + std::to_string(fact.number);
            if (isCloze) {
                std::string shown;
                std::vector<std::string> hidden;
                cloze(question, shown, hidden);
                frame.question = linesOf(shown);
                for (const auto& text : hidden) {
                    for (auto& line : linesOf(text)) frame.answer.push_back(std::move(line));
                }
            } else {
                frame.question = linesOf(question);
                frame.answer = linesOf(answer);
                for (const auto& extra : extras) {
                    for (auto& line : linesOf(extra)) frame.answer.push_back(std::move(line));
                }
            }
            if (frame.question.empty() || frame.answer.empty()) {
                const bool questionOnlyMedia = frame.question.empty() && htmlHoldsMedia(question);
                if (questionOnlyMedia || (frame.answer.empty() && htmlHoldsMedia(answer))) {
                    deck_.warnings.push_back(frame.where + " (card type " + typeName(fact.cardType) + "): its " +
                                             (questionOnlyMedia ? "question" : "answer") +
                                             " holds only sound or images; the fact is left out");
                } else {
                    ++empty;
                }
                continue;
            }
            parts[pathOf(fact)].push_back(std::move(frame));
        }
        std::vector<std::string> warnings;
        for (const auto& name : mediaTypes) warnings.push_back("sound and images dropped from card type " + name);
        if (empty > 0)
            warnings.push_back(std::to_string(empty) + (empty == 1 ? " fact" : " facts") +
                               " with an empty question or answer left out");
        if (withoutCard > 0)
            warnings.push_back(std::to_string(withoutCard) + (withoutCard == 1 ? " fact" : " facts") +
                               " with no card left out");
        deck_.warnings.insert(deck_.warnings.begin(), warnings.begin(), warnings.end());
        for (auto& [path, frames] : parts) deck_.parts.push_back(DeckPart{path, std::move(frames)});
    }

    std::string path_;
    const DeckOptions& options_;
    Deck deck_;
    std::unordered_map<std::string, std::string> tags_;
    std::unordered_map<std::string, std::string> cardTypeNames_;
    std::unordered_map<std::string, Fact> facts_;
    std::vector<std::string> order_;
};

}  // namespace

Deck readMnemosyneCards(const std::string& path, const DeckOptions& options) {
    return CardsReader(path, options).read();
}
