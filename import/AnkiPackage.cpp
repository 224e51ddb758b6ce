#include "import/AnkiPackage.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/AnkiFields.h"
#include "import/HtmlText.h"
#include "import/SqliteImage.h"
#include "import/ZipArchive.h"
#include "import/Zstd.h"
#include "platform/ProgramError.h"

namespace {

// Newest first: the first one a package holds is its deck.
constexpr const char* kMembers[] = {"collection.anki21b", "collection.anki21", "collection.anki2"};
constexpr std::int64_t kLegacySchema = 11;
constexpr std::int64_t kFirstNewerSchema = 15;
constexpr std::int64_t kLastNewerSchema = 18;

struct NoteType {
    std::string name;
    std::vector<std::string> fields;  // by their order
};

struct Collection {
    std::unordered_map<std::int64_t, NoteType> noteTypes;
    std::unordered_map<std::int64_t, std::vector<std::string>> decks;  // id -> path
};

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + separator.size();
    }
}

std::vector<std::string> deckPath(std::string_view name, std::string_view separator) {
    std::vector<std::string> path;
    for (auto& part : split(name, separator)) {
        if (!part.empty()) path.push_back(std::move(part));
    }
    return path;
}

QJsonObject jsonObject(const SqliteImage& db, std::string_view text, const std::string& what) {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        db.fail("its " + what + " are no JSON object, so it is no Anki collection the import can read.");
    return document.object();
}

std::int64_t idOfKey(const QString& key) {
    bool ok = false;
    const qlonglong id = key.toLongLong(&ok);
    return ok ? id : -1;
}

// Schema 11 keeps its note types and decks as JSON in the one row of col.
void readLegacyTypes(const SqliteImage& db, Collection& collection) {
    std::string models, decks;
    db.query("SELECT models, decks FROM col LIMIT 1", [&](const SqliteImage::Row& row) {
        models = row.text(0);
        decks = row.text(1);
    });
    const QJsonObject types = jsonObject(db, models, "note types (col.models)");
    for (auto it = types.begin(); it != types.end(); ++it) {
        const QJsonObject type = it.value().toObject();
        std::vector<std::pair<int, std::string>> fields;
        for (const QJsonValue field : type.value("flds").toArray()) {
            const QJsonObject f = field.toObject();
            fields.emplace_back(f.value("ord").toInt(), f.value("name").toString().toStdString());
        }
        std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        NoteType noteType{type.value("name").toString().toStdString(), {}};
        for (auto& f : fields) noteType.fields.push_back(std::move(f.second));
        collection.noteTypes[idOfKey(it.key())] = std::move(noteType);
    }
    const QJsonObject deckTable = jsonObject(db, decks, "decks (col.decks)");
    for (auto it = deckTable.begin(); it != deckTable.end(); ++it) {
        const std::string name = it.value().toObject().value("name").toString().toStdString();
        collection.decks[idOfKey(it.key())] = deckPath(name, "::");
    }
}

// The newer schema has tables for them; a deck's name parts are separated by 0x1f.
void readNewerTypes(const SqliteImage& db, Collection& collection) {
    db.query("SELECT id, name FROM notetypes",
             [&](const SqliteImage::Row& row) { collection.noteTypes[row.integer(0)].name = row.text(1); });
    db.query("SELECT ntid, name FROM fields ORDER BY ntid, ord", [&](const SqliteImage::Row& row) {
        const auto type = collection.noteTypes.find(row.integer(0));
        if (type != collection.noteTypes.end()) type->second.fields.emplace_back(row.text(1));
    });
    db.query("SELECT id, name FROM decks",
             [&](const SqliteImage::Row& row) { collection.decks[row.integer(0)] = deckPath(row.text(1), "\x1f"); });
}

Collection readTypes(const SqliteImage& db) {
    for (const char* table : {"col", "notes", "cards"}) {
        if (!db.hasTable(table)) db.fail(std::string("it has no table ") + table + ", so it is no Anki collection.");
    }
    std::int64_t schema = -1;
    db.query("SELECT ver FROM col LIMIT 1", [&](const SqliteImage::Row& row) { schema = row.integer(0); });
    Collection collection;
    if (schema == kLegacySchema) {
        readLegacyTypes(db, collection);
    } else if (schema >= kFirstNewerSchema && schema <= kLastNewerSchema) {
        for (const char* table : {"notetypes", "fields", "decks"}) {
            if (!db.hasTable(table))
                db.fail("its schema " + std::to_string(schema) + " has no table " + table +
                        ", so it is no Anki collection the import can read.");
        }
        readNewerTypes(db, collection);
    } else {
        db.fail("its schema " + std::to_string(schema) + " is one the import does not know (it reads " +
                std::to_string(kLegacySchema) + " and " + std::to_string(kFirstNewerSchema) + " to " +
                std::to_string(kLastNewerSchema) + ").");
    }
    return collection;
}

std::vector<std::string> linesOf(const std::string& text) {
    return text.empty() ? std::vector<std::string>{} : split(text, "\n");
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The one note Anki writes for its old versions, in the language of the exporting Anki:
// "Please update to the latest Anki version, then import the .colpkg/.apkg file again."
bool isPlaceholder(std::string_view firstField) {
    const std::string text = lowered(firstField);
    return text.find("anki") != std::string::npos && text.find("version") != std::string::npos;
}

// The question's and the answer's field of a note type, as options.fields names them.
struct Sides {
    std::size_t question = 0, answer = 1;
    bool found = true;
};

Sides sidesOf(const NoteType& type, const std::vector<std::string>& names) {
    Sides sides;
    if (names.empty()) return sides;
    auto index = [&](const std::string& name) {
        const auto it = std::find(type.fields.begin(), type.fields.end(), name);
        return static_cast<std::size_t>(it - type.fields.begin());
    };
    sides.question = index(names[0]);
    if (names.size() > 1) {
        sides.answer = index(names[1]);
    } else {
        sides.answer = sides.question == 0 ? 1 : 0;
    }
    sides.found = sides.question < type.fields.size() && sides.answer < type.fields.size();
    return sides;
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

class DeckMaker {
public:
    DeckMaker(const std::string& path, const DeckOptions& options, const SqliteImage& db)
        : options_(options), db_(db), collection_(readTypes(db)) {
        deck_.source = path;
    }

    Deck make() {
        std::unordered_map<std::int64_t, std::int64_t> deckOfNote;
        db_.query("SELECT nid, CASE WHEN odid != 0 THEN odid ELSE did END FROM cards ORDER BY nid, ord, id",
                  [&](const SqliteImage::Row& row) { deckOfNote.emplace(row.integer(0), row.integer(1)); });
        std::size_t notes = 0;
        std::string firstField;
        db_.query("SELECT id, mid, flds FROM notes ORDER BY id", [&](const SqliteImage::Row& row) {
            ++notes;
            const auto fields = split(row.text(2), "\x1f");
            if (notes == 1) firstField = fields[0];
            const auto deck = deckOfNote.find(row.integer(0));
            note(notes, row.integer(1), fields, deck == deckOfNote.end() ? -1 : deck->second);
        });
        if (notes == 1 && isPlaceholder(firstField))
            db_.fail("it holds only the note that Anki leaves for its old versions, not the deck.");
        finish();
        return std::move(deck_);
    }

private:
    void note(std::size_t number, std::int64_t typeId, const std::vector<std::string>& fields, std::int64_t deckId) {
        const std::string where = "note " + std::to_string(number);
        const auto type = collection_.noteTypes.find(typeId);
        if (type == collection_.noteTypes.end())
            db_.fail(where + " is of a note type the collection does not hold (" + std::to_string(typeId) + ").");
        const NoteType& noteType = type->second;
        const Sides sides = sidesOf(noteType, options_.fields);
        if (!sides.found) {
            ++missingFields_[typeId];
            return;
        }
        ++chosen_;
        auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
        bool sound = false, questionSound = false;
        const std::string question = withoutSounds(field(sides.question), questionSound);
        const std::string answer = withoutSounds(field(sides.answer), sound);
        const bool questionMedia = questionSound || htmlHoldsMedia(question);
        const bool answerMedia = sound || htmlHoldsMedia(answer);
        if (questionMedia || answerMedia) mediaTypes_.insert(noteType.name);

        DeckFrame frame;
        frame.where = where;
        if (holdsCloze(question)) {
            const ClozeField cloze = clozeOf(question);
            frame.question = linesOf(plainTextOfHtml(cloze.question));
            for (const auto& text : cloze.answers) {
                for (auto& line : linesOf(plainTextOfHtml(text))) frame.answer.push_back(std::move(line));
            }
        } else {
            frame.question = linesOf(plainTextOfHtml(question));
            frame.answer = linesOf(plainTextOfHtml(answer));
        }
        if (frame.question.empty() || frame.answer.empty()) {
            const bool onlyMedia = (frame.question.empty() && questionMedia) || (frame.answer.empty() && answerMedia);
            if (onlyMedia) {
                deck_.warnings.push_back(where + " (note type " + noteType.name + "): its " +
                                         (frame.question.empty() && questionMedia ? "question" : "answer") +
                                         " holds only sound or images; the note is left out");
            } else {
                ++empty_;
            }
            return;
        }
        const auto deck = collection_.decks.find(deckId);
        const std::vector<std::string> path =
            deck == collection_.decks.end() ? std::vector<std::string>{} : deck->second;
        parts_[path].push_back(std::move(frame));
    }

    void finish() {
        if (!options_.fields.empty() && chosen_ == 0 && !missingFields_.empty()) {
            std::string types;
            for (const auto& [id, count] : missingFields_) {
                const NoteType& type = collection_.noteTypes.at(id);
                types += (types.empty() ? "" : "; ") + type.name + " has " + joinedNames(type.fields);
            }
            db_.fail("no note type has the fields " + joinedNames(options_.fields) + " (" + types + ").");
        }
        std::vector<std::string> warnings;
        for (const auto& name : mediaTypes_) warnings.push_back("sound and images dropped from note type " + name);
        for (const auto& [id, count] : missingFields_) {
            warnings.push_back("note type " + collection_.noteTypes.at(id).name + " has no field " +
                               joinedNames(options_.fields) + ": its " + std::to_string(count) +
                               (count == 1 ? " note" : " notes") + " left out");
        }
        if (empty_ > 0)
            warnings.push_back(std::to_string(empty_) + (empty_ == 1 ? " note" : " notes") +
                               " with an empty question or answer left out");
        deck_.warnings.insert(deck_.warnings.begin(), warnings.begin(), warnings.end());
        for (auto& [path, frames] : parts_) deck_.parts.push_back(DeckPart{path, std::move(frames)});
    }

    const DeckOptions& options_;
    const SqliteImage& db_;
    Collection collection_;
    Deck deck_;
    std::map<std::vector<std::string>, std::vector<DeckFrame>> parts_;
    std::set<std::string> mediaTypes_;
    std::map<std::int64_t, std::size_t> missingFields_;
    std::size_t chosen_ = 0;
    std::size_t empty_ = 0;
};

}  // namespace

Deck readAnkiPackage(const std::string& path, const DeckOptions& options) {
    return readAnkiPackage(path, options, AnkiLimits{});
}

Deck readAnkiPackage(const std::string& path, const DeckOptions& options, const AnkiLimits& limits) {
    const ZipArchive zip(path);
    const auto* member =
        std::find_if(std::begin(kMembers), std::end(kMembers), [&](const char* name) { return zip.has(name); });
    if (member == std::end(kMembers))
        throw ProgramError::content(path, 0,
                                    "zip archive: it holds no collection.anki21b, collection.anki21 or "
                                    "collection.anki2, so it is no Anki package.");
    std::string bytes = zip.read(*member, limits.member);
    if (std::string_view(*member) == "collection.anki21b") bytes = unpackZstd(bytes, limits.collection, path, *member);
    const SqliteImage db(std::move(bytes), path, *member);
    return DeckMaker(path, options, db).make();
}
