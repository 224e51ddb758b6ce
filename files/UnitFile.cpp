#include "files/UnitFile.h"

#include <algorithm>
#include <string_view>

#include "files/ContentCipher.h"
#include "files/ContentProblems.h"
#include "files/LineCipher.h"
#include "files/NumberForms.h"
#include "files/SafeNames.h"
#include "platform/Disk.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace {

// string_view compares the length first, so most lines are told apart without a byte compared.
bool isMarker(std::string_view line) { return line == "id" || line == "norand" || line == "noskip"; }
bool isAns(std::string_view line) { return line == "ans"; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// One pass over the unit file: opened on construction, closed when the pass ends, also when it
// ends with an error (the error that brought it there is the one the learner must see).
class UnitReader {
public:
    UnitReader(Disk& disk, const ContentPlace& place, const UnitName& name)
        : encrypted_(place.encrypted),
          disk_(disk),
          path_(unitFilePath(place, name)),
          key_(place.encrypted ? place.key : "") {
        requireSafeNames(place, name.module, name.unit);
        if (!disk_.fileExists(path_)) throw ProgramError::content(path_, 0, "The unit file does not exist.");
        file_ = disk_.open(path_, OpenMode::Input);
    }
    ~UnitReader() {
        if (file_ == 0) return;
        try {
            disk_.close(file_);
        } catch (const ProgramError&) {
        }
    }
    UnitReader(const UnitReader&) = delete;
    UnitReader& operator=(const UnitReader&) = delete;

    bool atEnd() { return disk_.atEnd(file_); }
    // The next line into text, deciphered when the content is enciphered. A pass keeps one
    // string for its lines, so reading costs no allocation per line.
    void line(std::string& text) {
        raw(text);
        decipher(text);
    }
    // line() and atEnd() in one: false at the end.
    bool next(std::string& text) {
        std::string_view stored;
        if (!disk_.nextLine(file_, scratch_, stored)) return false;
        ++lineNumber_;
        text.assign(stored);
        decipher(text);
        return true;
    }
    std::string line() {
        std::string text;
        line(text);
        return text;
    }
    // The next line deciphered onto the end of text, which may hold earlier lines; false at the
    // end. The view, the line just added, holds until text changes.
    bool nextAppended(std::string& text, std::string_view& added) {
        std::string_view stored;
        if (!disk_.nextLine(file_, scratch_, stored)) return false;
        ++lineNumber_;
        const std::size_t from = text.size();
        text.append(stored);
        if (encrypted_) {
            try {
                decryptInPlace(text.data() + from, stored.size(), key_);
            } catch (const ProgramError&) {
                text.resize(from);
                throw fault("The line is too long to decipher.");
            }
        }
        added = std::string_view(text).substr(from);
        return true;
    }
    // The next line as the file stores it, told as an error where line() would refuse it; false
    // at the end. The view holds until the next read.
    bool nextStored(std::string_view& text, ContentProblems& problems) {
        if (!disk_.nextLine(file_, scratch_, text)) return false;
        ++lineNumber_;
        if (encrypted_ && text.size() > kCipherMaxLength) problems.error(fault("The line is too long to decipher."));
        return true;
    }
    // The next line, deciphered; false, with the error told, when it cannot be deciphered.
    bool usableLine(std::string& text, ContentProblems& problems) {
        raw(text);
        try {
            decipher(text);
        } catch (const ProgramError& e) {
            problems.error(e);
            return false;
        }
        return true;
    }
    // A stored line as its text's bytes: deciphered when the content is enciphered.
    std::string_view plain(std::string_view stored) {
        if (!encrypted_) return stored;
        deciphered_.assign(stored);
        decryptInPlace(deciphered_, key_);
        return deciphered_;
    }
    void raw(std::string& text) {
        disk_.readLineInto(file_, text);
        ++lineNumber_;
    }
    // Line 1, deciphered, without a byte-order mark.
    std::string firstLine() {
        std::string text = line();
        text.erase(0, text.size() - withoutByteOrderMark(text).size());
        return text;
    }
    // Shows the rule a line as nextStored gave it, deciphered first when the content is
    // enciphered: the rule applies to the text's own bytes.
    void showRule(TextRule& rule, std::string_view stored) {
        if (!encrypted_) {
            rule.see(stored);
            return;
        }
        if (decipheredIsAscii(stored, key_)) return;  // nothing for the rule to see
        deciphered_.assign(stored);
        decipher(deciphered_);
        rule.see(deciphered_);
    }
    void close() {
        int file = file_;
        file_ = 0;
        disk_.close(file);
    }
    int lineNumber() const { return lineNumber_; }
    ProgramError fault(const std::string& what, int line = -1) const {
        return ProgramError::content(path_, line < 0 ? lineNumber_ : line, what);
    }

private:
    void decipher(std::string& text) {
        if (!encrypted_) return;
        try {
            decryptInPlace(text, key_);
        } catch (const ProgramError&) {
            throw fault("The line is too long to decipher.");
        }
    }

    bool encrypted_;
    Disk& disk_;  // asked once a line: kept at hand
    std::string path_;
    KeyStream key_;  // made once a pass, not once a line
    int file_ = 0;
    int lineNumber_ = 0;
    std::string scratch_;     // a line that did not lie whole in the disk's buffer
    std::string deciphered_;  // a stored line deciphered for the text rule or a warning
};

const std::string kMarkerWords = "a marker line (id, norand or noskip)";

// The words a unit file is read by, as the file stores them. Each line is enciphered on its own
// from its first byte, and byte by byte, so a line deciphers to a word exactly when it equals
// that word enciphered: the counting pass tells the lines apart without deciphering them.
class StoredWords {
public:
    enum Word { Other, Id, Norand, Noskip, Ans };
    explicit StoredWords(const ContentPlace& place) {
        const char* plain[] = {"id", "norand", "noskip", "ans"};
        for (int i = 0; i < 4; ++i)
            words_[i] = place.encrypted ? encryptline(plain[i], place.key) : std::string(plain[i]);
    }
    Word of(std::string_view line) const {
        if (line.size() < 2 || line.size() > 6) return Other;
        for (int i = 0; i < 4; ++i)
            if (line == words_[i]) return static_cast<Word>(i + 1);
        return Other;
    }
    static bool isMarker(Word w) { return w == Id || w == Norand || w == Noskip; }
    static const char* plain(Word w) {
        switch (w) {
            case Id:
                return "id";
            case Norand:
                return "norand";
            case Noskip:
                return "noskip";
            case Ans:
                return "ans";
            case Other:
                break;
        }
        return "";
    }

private:
    std::string words_[4];
};

}  // namespace

std::string unitFilePath(const ContentPlace& place, const UnitName& name) {
    return place.path(name.module + '/' + name.unit + place.unitext);
}

// The warnings of a unit file, looked for only when they are wanted: an aim without a number,
// answers longer than the drill shows, a file that mixes codes; and, when asked for as well,
// lines the cipher could not take.
class UnitWarnings {
public:
    UnitWarnings(const ContentPlace& place, ContentProblems& problems, const std::string& path)
        : place_(place),
          problems_(problems),
          path_(path),
          on_(problems.wantsWarnings()),
          cipherFaults_(!place.encrypted && problems.wantsCipherFaults()) {}
    bool on() const { return on_; }
    // A line as stored, with its line number.
    void stored(std::string_view line, int number) {
        if (!cipherFaults_) return;
        const std::string fault = cipherLineFault(std::string(line), CipherDirection::Encipher, place_.key);
        if (!fault.empty()) problems_.cipherFault(ProgramError::content(path_, number, fault));
    }
    // A line's text bytes, deciphered.
    void text(std::string_view line, int number) { mix_.see(number == 1 ? withoutByteOrderMark(line) : line, number); }
    void aim(const std::string& line) {
        std::size_t used = 0;
        leadingNumber(line, &used);
        if (used == 0) warn(1, "Line 1 holds no number at its start, so the aim is 0.");
    }
    void answerLines(int frameStart, int answers, int fifteenth) {
        if (answers <= kAnswerLines) return;
        warn(fifteenth, "The frame that begins at line " + std::to_string(frameStart) + " has " +
                            std::to_string(answers) +
                            " answer lines; the drill shows the first 14 and a box for each further line.");
    }
    void end() {
        if (mix_.mixed()) problems_.warning(mixedEncodings(path_, mix_));
    }

private:
    void warn(int line, const std::string& what) { problems_.warning(ProgramError::content(path_, line, what)); }

    const ContentPlace& place_;
    ContentProblems& problems_;
    const std::string& path_;
    const bool on_;
    const bool cipherFaults_;  // asked for, and plain content, where the stored line is the text
    TextMix mix_;
};

// Besides counting, this pass checks the whole layout, so that the loading pass and the drill run
// never meet a file they cannot read. It tells every fault with the line where it lies; told to
// the drill program's problems, the first ends the pass.
bool countUnit(Disk& disk, const ContentPlace& content, const UnitName& name, UnitDeck& d, ContentProblems& problems) {
    d.shuffle = true;
    d.removable = true;
    UnitReader in(disk, content, name);
    d.framecount = 0;
    const std::string path = unitFilePath(content, name);
    UnitWarnings warnings(content, problems, path);
    const int errorsBefore = problems.errors();

    // This pass sees every line, so it gives the verdict of the text rule the loading pass reads by.
    TextRule rule;
    if (in.atEnd()) {
        problems.error(in.fault("The unit file is empty: line 1 must hold the aim.", 1));
        return false;
    }
    std::string aim;
    if (in.usableLine(aim, problems)) {
        if (warnings.on()) warnings.stored(aim, 1);  // plain content only: the stored line is the text
        aim.erase(0, aim.size() - withoutByteOrderMark(aim).size());
        if (warnings.on()) warnings.text(aim, 1);
        rule.see(aim);
        if (isMarker(aim)) {
            problems.error(in.fault("Line 1 must hold the aim, not the marker word " + quoted(aim) + "."));
        } else {
            try {
                leadingNumber(aim);
                if (warnings.on()) warnings.aim(aim);
            } catch (const ProgramError&) {
                problems.error(in.fault("The aim is too large a number."));
            }
        }
    }

    if (in.atEnd()) {
        problems.error(in.fault("The unit file has no line 2: it must be " + kMarkerWords + ".", 2));
        return false;
    }
    std::string opening;
    if (in.usableLine(opening, problems)) {
        if (warnings.on()) {
            warnings.stored(opening, 2);
            warnings.text(opening, 2);
        }
        // Not a marker: the frames are read on as if it were one.
        if (!isMarker(opening))
            problems.error(in.fault("Line 2 must be " + kMarkerWords + ", not " + quoted(opening) + "."));
        if (opening == "norand") d.shuffle = false;
        if (opening == "noskip") d.removable = false;
    }

    const StoredWords words(content);
    std::string_view line;
    enum class Place { BetweenFrames, Question, Answer };
    Place place = Place::BetweenFrames;
    int frameStart = 0;         // first line of the frame being read
    int lastMarker = 2;         // line of the marker that closed the last frame
    bool trailingBlank = true;  // every line since the last marker is empty
    int frames = 0;
    int answers = 0;                         // answer lines of the frame being read
    int fifteenth = 0;                       // the line of its 15th
    while (in.nextStored(line, problems)) {  // a line and its deciphered form have the same length
        // A line too long to decipher is an error told already; the check reads on past it.
        const bool decipherable = !content.encrypted || line.size() <= kCipherMaxLength;
        if (warnings.on()) {
            warnings.stored(line, in.lineNumber());
            if (decipherable) warnings.text(in.plain(line), in.lineNumber());
        }
        // Once a line is no UTF-8 the verdict is Windows-1252 for good.
        if (decipherable && rule.validUtf8()) in.showRule(rule, line);
        const StoredWords::Word word = words.of(line);
        switch (place) {
            case Place::BetweenFrames:
                frameStart = in.lineNumber();
                trailingBlank = true;
                place = Place::Question;
                [[fallthrough]];
            case Place::Question:
                if (StoredWords::isMarker(word)) {
                    problems.error(in.fault("The marker word " + quoted(StoredWords::plain(word)) +
                                            " stands among the question lines of the frame that begins at line " +
                                            std::to_string(frameStart) + "; a question line cannot be a marker word."));
                    // Read on as the marker closing the frame.
                    lastMarker = in.lineNumber();
                    place = Place::BetweenFrames;
                    break;
                }
                if (word == StoredWords::Ans) {
                    place = Place::Answer;
                    answers = 0;
                } else if (!line.empty()) {
                    trailingBlank = false;
                }
                break;
            case Place::Answer:
                if (!StoredWords::isMarker(word)) {
                    if (++answers == kAnswerLines + 1) fifteenth = in.lineNumber();
                    break;
                }
                if (warnings.on()) warnings.answerLines(frameStart, answers, fifteenth);
                if (word == StoredWords::Norand) d.shuffle = false;
                if (word == StoredWords::Noskip) d.removable = false;
                if (++frames == kMaxFrames + 1)
                    problems.error(in.fault("The unit holds more than " + std::to_string(kMaxFrames) + " frames."));
                lastMarker = in.lineNumber();
                place = Place::BetweenFrames;
                break;
        }
    }
    if (place == Place::Question) {
        if (trailingBlank)
            problems.error(in.fault("Nothing may follow the marker line that closes the last frame (line " +
                                        std::to_string(lastMarker) + "), not even an empty line.",
                                    frameStart));
        else
            problems.error(in.fault("The file ends inside the frame that begins at line " + std::to_string(frameStart) +
                                        ", before its line \"ans\".",
                                    frameStart));
    }
    if (place == Place::Answer)
        problems.error(in.fault("The file ends inside the frame that begins at line " + std::to_string(frameStart) +
                                    ", before the marker line that closes it.",
                                frameStart));
    in.close();
    if (warnings.on()) warnings.end();
    if (problems.errors() != errorsBefore) return false;

    // A file of plain ASCII reads the same in either code: nothing for the loading pass to convert.
    d.text = rule.beyondAscii() ? rule.code() : TextCode::Utf8;
    d.framecount = static_cast<std::int16_t>(frames);
    return true;
}

void loadUnit(Disk& disk, const ContentPlace& place, const UnitName& name, UnitDeck& d,
              const LongAnswerLine& onLongAnswer) {
    UnitReader in(disk, place, name);
    if (d.frames.size() < static_cast<std::size_t>(kFrameRows)) d.frames.resize(kFrameRows);
    if (in.atEnd()) throw in.fault("The unit file is empty: line 1 must hold the aim.", 1);
    d.aim = leadingNumber(in.firstLine());
    if (in.atEnd()) throw in.fault("The unit file has no line 2: it must be " + kMarkerWords + ".", 2);
    std::string line;
    in.raw(line);  // the opening marker, enciphered or not

    std::string question;
    std::string answerText;  // a frame's answer lines end to end
    AnswerLines::Ends answerEnds{};
    int i = 0;
    // The counting pass has checked the layout; these guards only meet a file changed since.
    // A frame's question and answer lines gather in strings kept for the pass (the answer lines
    // end to end, deciphered where they land) and go to the row whole once read: the row takes
    // exactly the room they need, one allocation each. The rows keep their storage from run to
    // run: no allocation after the first run, unless a frame is longer than the row held before.
    auto endsInside = [&](const char* before) {
        return in.fault(std::string("The file ends inside frame ") + std::to_string(i) + ", before " + before + ".",
                        in.lineNumber() + 1);
    };
    auto next = [&](std::string& into, const char* before) {
        if (!in.next(into)) throw endsInside(before);
    };
    while (!in.atEnd()) {
        if (i >= kMaxFrames) throw in.fault("The unit holds more than " + std::to_string(kMaxFrames) + " frames.");
        Frame& frame = d.frames[static_cast<std::size_t>(i)];
        frame.type.clear();

        // An empty line only replaces a question that is still empty, so lines go into the
        // question itself until one is not empty; later ones are joined to it.
        const char* beforeAns = "its line \"ans\"";
        next(question, beforeAns);
        while (question.empty()) next(question, beforeAns);
        if (isAns(question)) {
            question.clear();
        } else {
            for (next(line, beforeAns); !isAns(line); next(line, beforeAns)) {
                question += '\r';
                question += line;
            }
            decodeInPlace(question, d.text);
        }
        frame.question = question;
        answerText.clear();
        int k = 0;
        for (;; ++k) {
            if (k < kAnswerLines) {
                std::string_view added;
                const std::size_t from = answerText.size();
                if (!in.nextAppended(answerText, added)) throw endsInside("its closing marker");
                if (isMarker(added)) {
                    answerText.resize(from);
                    break;
                }
                decodeTailInPlace(answerText, from, d.text);
                answerEnds[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(answerText.size());
                continue;
            }
            next(line, "its closing marker");
            if (isMarker(line)) break;
            decodeInPlace(line, d.text);
            if (onLongAnswer) onLongAnswer(i, line);
        }
        frame.answers.assign(answerText, answerEnds, static_cast<std::size_t>(std::min(k, kAnswerLines)));
        ++i;
    }
    in.close();
}

std::optional<double> readUnitAim(Disk& disk, const ContentPlace& place, const UnitName& name) {
    UnitReader in(disk, place, name);
    if (in.atEnd()) return std::nullopt;
    return leadingNumber(in.firstLine());
}

std::optional<UnitDeck> readUnitDeck(Disk& disk, const ContentPlace& place, const UnitName& name,
                                     ContentProblems& problems, FrameTable rows) {
    UnitDeck deck;
    deck.frames = std::move(rows);
    if (!countUnit(disk, place, name, deck, problems)) return std::nullopt;
    loadUnit(disk, place, name, deck, {});
    return deck;
}
