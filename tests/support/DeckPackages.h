#pragma once
// Packages of other flashcard programs built for the tests and the bench by those programs'
// published formats: Anki collections of all three generations (SQLite, in a zip, the newest
// zstd-compressed) and Mnemosyne's .cards export (cards.xml in a zip).
#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum class AnkiGeneration { Anki2, Anki21, Anki21b };

struct AnkiNoteType {
    std::string name;
    std::vector<std::string> fields;
    bool cloze = false;
};

struct AnkiNote {
    AnkiNote(int t, std::vector<std::string> f, std::string d = "Default", std::vector<std::string> others = {})
        : type(t), fields(std::move(f)), deck(std::move(d)), otherDecks(std::move(others)) {}
    int type;                             // index into the collection's note types
    std::vector<std::string> fields;      // as Anki stores them: HTML
    std::string deck;                     // "A::B" for a deck in a deck
    std::vector<std::string> otherDecks;  // decks of further cards of the note, after its first
    std::string filteredDeck;             // a filtered deck its first card is in for now, if any
};

struct AnkiSpec {
    std::vector<AnkiNoteType> types{{"Basic", {"Front", "Back"}}};
    std::vector<AnkiNote> notes;
    std::int64_t schema = 0;  // 0: the generation's own (11, or 18 for collection.anki21b)
};

namespace deck_packages {

struct Db {
    sqlite3* db = nullptr;
    Db() {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    }
    ~Db() { sqlite3_close(db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string what = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error("sqlite: " + what + " in " + sql);
        }
    }
    // Runs one statement with its values bound in order: strings as text, numbers as integers.
    struct Value {
        Value(std::int64_t n) : isText(false), number(n) {}
        Value(int n) : isText(false), number(n) {}
        Value(std::string t) : isText(true), text(std::move(t)) {}
        Value(const char* t) : isText(true), text(t) {}
        bool isText;
        std::int64_t number = 0;
        std::string text;
    };
    void run(const std::string& sql, const std::vector<Value>& values) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db) + " in " + sql);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            if (values[i].isText) {
                sqlite3_bind_text(s, at, values[i].text.data(), static_cast<int>(values[i].text.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(s, at, values[i].number);
            }
        }
        const int step = sqlite3_step(s);
        sqlite3_finalize(s);
        if (step != SQLITE_DONE) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
    std::string bytes() {
        sqlite3_int64 size = 0;
        unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
        if (!data) throw std::runtime_error("sqlite3_serialize");
        std::string out(reinterpret_cast<char*>(data), static_cast<std::size_t>(size));
        sqlite3_free(data);
        return out;
    }
};

inline std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// The tables Anki's schema 11 has; the newer schema keeps col, notes and cards as they are.
inline void createCommonTables(Db& db) {
    db.exec(
        "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not "
        "null, ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text "
        "not null, models text not null, decks text not null, dconf text not null, tags text not null);"
        "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not "
        "null, usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer "
        "not null, flags integer not null, data text not null);"
        "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not "
        "null, mod integer not null, usn integer not null, type integer not null, queue integer not null, due "
        "integer not null, ivl integer not null, factor integer not null, reps integer not null, lapses integer "
        "not null, left integer not null, odue integer not null, odid integer not null, flags integer not null, "
        "data text not null);"
        "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer "
        "not null, ivl integer not null, lastIvl integer not null, factor integer not null, time integer not "
        "null, type integer not null);"
        "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);"
        "CREATE INDEX ix_notes_usn on notes (usn); CREATE INDEX ix_cards_nid on cards (nid);");
}

}  // namespace deck_packages

// The collection's SQLite bytes (not yet compressed for collection.anki21b).
inline std::string ankiCollection(const AnkiSpec& spec, AnkiGeneration generation) {
    using namespace deck_packages;
    const bool newer = generation == AnkiGeneration::Anki21b;
    Db db;
    createCommonTables(db);
    // Deck ids: Default is 1, as in every collection; the others in the order they are named.
    std::map<std::string, std::int64_t> decks{{"Default", 1}};
    auto deckId = [&](const std::string& name) {
        auto it = decks.find(name);
        if (it == decks.end()) it = decks.emplace(name, 1000 + static_cast<std::int64_t>(decks.size())).first;
        return it->second;
    };
    for (const auto& note : spec.notes) {
        deckId(note.deck);
        if (!note.filteredDeck.empty()) deckId(note.filteredDeck);
        for (const auto& other : note.otherDecks) deckId(other);
    }
    auto typeId = [](std::size_t i) { return 1600000000000 + static_cast<std::int64_t>(i); };
    std::string models = "{}", deckJson = "{}";
    if (!newer) {
        std::vector<std::string> m, d;
        for (std::size_t i = 0; i < spec.types.size(); ++i) {
            std::vector<std::string> fields;
            for (std::size_t f = 0; f < spec.types[i].fields.size(); ++f)
                fields.push_back("{\"name\":" + jsonString(spec.types[i].fields[f]) + ",\"ord\":" + std::to_string(f) +
                                 ",\"sticky\":false,\"rtl\":false,\"font\":\"Arial\",\"size\":20}");
            m.push_back("\"" + std::to_string(typeId(i)) + "\":{\"id\":" + std::to_string(typeId(i)) + ",\"name\":" +
                        jsonString(spec.types[i].name) + ",\"type\":" + (spec.types[i].cloze ? "1" : "0") +
                        ",\"flds\":[" + joined(fields, ",") + "],\"tmpls\":[],\"css\":\"\",\"sortf\":0}");
        }
        for (const auto& [name, id] : decks)
            d.push_back("\"" + std::to_string(id) + "\":{\"id\":" + std::to_string(id) +
                        ",\"name\":" + jsonString(name) + ",\"dyn\":0,\"conf\":1}");
        models = "{" + joined(m, ",") + "}";
        deckJson = "{" + joined(d, ",") + "}";
    }
    const std::int64_t schema = spec.schema ? spec.schema : (newer ? 18 : 11);
    db.run("INSERT INTO col VALUES (1, 1600000000, 1600000000000, 1600000000000, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
           {schema, models, deckJson});
    if (newer) {
        db.exec(
            "CREATE TABLE notetypes (id integer not null primary key, name text not null, mtime_secs integer not "
            "null, usn integer not null, config blob not null);"
            "CREATE TABLE fields (ntid integer not null, ord integer not null, name text not null, config blob not "
            "null, primary key (ntid, ord)) without rowid;"
            "CREATE TABLE templates (ntid integer not null, ord integer not null, name text not null, mtime_secs "
            "integer not null, usn integer not null, config blob not null, primary key (ntid, ord)) without rowid;"
            "CREATE TABLE decks (id integer primary key not null, name text not null, mtime_secs integer not null, "
            "usn integer not null, common blob not null, kind blob not null);"
            "CREATE TABLE config (KEY text not null primary key, usn integer not null, mtime_secs integer not null, "
            "val blob not null) without rowid;"
            "CREATE TABLE deck_config (id integer primary key not null, name text not null, mtime_secs integer not "
            "null, usn integer not null, config blob not null);"
            "CREATE TABLE tags (tag text not null primary key, usn integer not null, collapsed boolean not null, "
            "config blob null) without rowid;");
        for (std::size_t i = 0; i < spec.types.size(); ++i) {
            db.run("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", {typeId(i), spec.types[i].name});
            for (std::size_t f = 0; f < spec.types[i].fields.size(); ++f)
                db.run("INSERT INTO fields VALUES (?, ?, ?, x'')",
                       {typeId(i), static_cast<std::int64_t>(f), spec.types[i].fields[f]});
        }
        for (const auto& [name, id] : decks) {
            std::string stored = name;
            for (std::size_t at = stored.find("::"); at != std::string::npos; at = stored.find("::", at))
                stored.replace(at, 2, "\x1f");
            db.run("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", {id, stored});
        }
    }
    db.exec("BEGIN");
    std::int64_t cardId = 1700000000000;
    for (std::size_t i = 0; i < spec.notes.size(); ++i) {
        const AnkiNote& note = spec.notes[i];
        const std::int64_t noteId = 1650000000000 + static_cast<std::int64_t>(i) * 7;
        db.run("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
               {noteId, "g" + std::to_string(i), typeId(static_cast<std::size_t>(note.type)),
                joined(note.fields, "\x1f"), note.fields.empty() ? std::string() : note.fields[0]});
        std::vector<std::string> cardDecks{note.deck};
        cardDecks.insert(cardDecks.end(), note.otherDecks.begin(), note.otherDecks.end());
        for (std::size_t c = 0; c < cardDecks.size(); ++c)
            db.run(
                "INSERT INTO cards VALUES (?, ?, ?, ?, 0, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                {cardId++, noteId, deckId(cardDecks[c]), static_cast<std::int64_t>(c), static_cast<std::int64_t>(i)});
    }
    db.exec("COMMIT");
    return db.bytes();
}

inline std::string zstdPacked(const std::string& bytes, int level = 3) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), level);
    if (ZSTD_isError(n)) throw std::runtime_error("zstd");
    out.resize(n);
    return out;
}

// A zip of the members given, each deflated, in the order given.
inline void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open " + path);
    for (const auto& [name, bytes] : members) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close " + path);
    }
}

// The one-note collection.anki2 that Anki writes beside a newer collection for its old versions.
inline std::string ankiPlaceholder() {
    AnkiSpec spec;
    spec.notes.push_back(
        {0, {"Please update to the latest Anki version, then import the .colpkg/.apkg file again.", ""}});
    return ankiCollection(spec, AnkiGeneration::Anki2);
}

// A package as Anki writes it: the collection of its generation, a media list, and beside a
// newer collection the placeholder for old versions.
inline void writeAnkiPackage(const std::string& path, const AnkiSpec& spec, AnkiGeneration generation) {
    std::vector<std::pair<std::string, std::string>> members;
    const std::string collection = ankiCollection(spec, generation);
    switch (generation) {
        case AnkiGeneration::Anki2:
            members = {{"collection.anki2", collection}, {"media", "{}"}};
            break;
        case AnkiGeneration::Anki21:
            members = {{"collection.anki2", ankiPlaceholder()}, {"collection.anki21", collection}, {"media", "{}"}};
            break;
        case AnkiGeneration::Anki21b:
            members = {{"collection.anki2", ankiPlaceholder()},
                       {"collection.anki21b", zstdPacked(collection)},
                       {"media", zstdPacked("")}};
            break;
    }
    writeZip(path, members);
}

// Mnemosyne's export: one log entry a tag, a fact and a card, as its XML writer writes them.
struct MnemosyneFact {
    std::string cardType = "1";
    std::vector<std::pair<std::string, std::string>> data;  // fact key -> text (unescaped)
    std::vector<std::string> tags;                          // tag names; none: __UNTAGGED__
    int cards = 1;
};

inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

inline std::string mnemosyneCardsXml(const std::vector<MnemosyneFact>& facts) {
    std::map<std::string, std::string> tagIds;
    std::vector<std::string> entries;
    auto tagId = [&](const std::string& name) {
        auto it = tagIds.find(name);
        if (it == tagIds.end()) {
            it = tagIds.emplace(name, "tag" + std::to_string(tagIds.size() + 1)).first;
            entries.push_back("<log type=\"10\" o_id=\"" + it->second + "\"><name>" + xmlEscaped(name) +
                              "</name></log>");
        }
        return it->second;
    };
    std::vector<std::string> cardTags;
    for (const auto& fact : facts) {
        std::vector<std::string> ids;
        for (const auto& tag : fact.tags) ids.push_back(tagId(tag));
        if (ids.empty()) ids.push_back(tagId("__UNTAGGED__"));
        cardTags.push_back(deck_packages::joined(ids, ","));
    }
    for (std::size_t i = 0; i < facts.size(); ++i) {
        std::string entry = "<log type=\"16\" o_id=\"fact" + std::to_string(i + 1) + "\">";
        for (const auto& [key, value] : facts[i].data) entry += "<" + key + ">" + xmlEscaped(value) + "</" + key + ">";
        entries.push_back(entry + "</log>");
    }
    for (std::size_t i = 0; i < facts.size(); ++i) {
        for (int c = 0; c < facts[i].cards; ++c)
            entries.push_back("<log type=\"6\" o_id=\"card" + std::to_string(i + 1) + "." + std::to_string(c) +
                              "\" card_t=\"" + facts[i].cardType + "\" fact=\"fact" + std::to_string(i + 1) +
                              "\" fact_v=\"" + facts[i].cardType + "." + std::to_string(c + 1) + "\" tags=\"" +
                              cardTags[i] +
                              "\" gr=\"-1\" e=\"2.5\" ac_rp=\"0\" rt_rp=\"0\" lps=\"0\" ac_rp_l=\"0\" rt_rp_l=\"0\" "
                              "l_rp=\"-1\" n_rp=\"-1\"></log>");
    }
    std::string xml = "<openSM2sync number_of_entries=\"" + std::to_string(entries.size()) + "\">";
    for (const auto& e : entries) xml += e + "\n";
    return xml + "</openSM2sync>\n";
}

inline void writeMnemosyneCards(const std::string& path, const std::vector<MnemosyneFact>& facts,
                                const std::string& title = "Capitals") {
    writeZip(path, {{"cards.xml", mnemosyneCardsXml(facts)},
                    {"METADATA", "author_name:Ann\ncard_set_name:" + title + "\ndate:Tue Jan 5 2027\n"}});
}
