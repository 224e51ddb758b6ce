#include "chart/logic/RecordParse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "files/LineCipher.h"
#include "platform/TextCode.h"

namespace chart {
namespace {

constexpr std::size_t kDateTimeLength = 21;  // "-06-15-2007-14:03:22-"
// Limits the list of line numbers only; the skipped count goes on past it.
constexpr std::size_t kSkippedLinesKept = 20;

// A plain comparison, as std::isdigit is undefined for a negative char, which a byte of UTF-8 can
// be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Tests neither bounds nor digits: use it only on places that dateTimeAt has accepted.
int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// "-06-15-2007-14:03:22-" at s.
bool dateTimeAt(const char* s) {
    // Reads 21 bytes from s without knowing the length; anchorAt makes sure that they are there.
    if (s[0] != '-' || s[3] != '-' || s[6] != '-' || s[11] != '-' || s[14] != ':' || s[17] != ':' || s[20] != '-')
        return false;
    // The places between the seven separators; with them these 14 cover the whole group.
    static constexpr int digits[] = {1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18, 19};
    for (int i : digits)
        if (!isDigit(s[i])) return false;
    return true;
}

// The length in bytes of the weekday in the weekday/date/time group that starts, with its hyphen,
// at line[p] ("-Fri-06-15-2007-14:03:22-"), or -1 when none does. The weekday is the first three
// characters of the locale's day name (up to twelve bytes of UTF-8): fewer when the name is shorter.
int anchorAt(std::string_view line, std::size_t p) {
    if (p >= line.size() || line[p] != '-') return -1;
    if (p + 1 + kDateTimeLength > line.size()) return -1;  // no room even for an empty weekday
    const std::string_view after = line.substr(p + 1);
    for (std::size_t characters = 4; characters-- > 0;) {
        const auto w = static_cast<int>(firstCharacters(after, characters).size());
        if (p + 1 + w + kDateTimeLength > line.size()) continue;
        if (line.substr(p + 1, w).find('-') != std::string_view::npos) continue;
        if (dateTimeAt(line.data() + p + 1 + w)) return w;
    }
    return -1;
}

bool validDate(int year, int month, int day) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it is the index into lengths.
    if (month < 1 || month > 12 || day < 1) return false;
    // 2000 and 2024 are leap years, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= length;
}

// A number as the log writes it: optional "-", digits with an optional "." ("12", ".67", "3.33").
std::optional<double> logNumberValue(std::string_view token, bool wholeOnly) {
    if (token.empty()) return std::nullopt;
    std::size_t i = token[0] == '-' ? 1 : 0;
    std::size_t digits = 0, points = 0;
    for (std::size_t j = i; j < token.size(); ++j) {
        if (isDigit(token[j])) ++digits;
        else if (token[j] == '.' && !wholeOnly && ++points == 1) continue;
        else return std::nullopt;
    }
    if (digits == 0 || token.back() == '.') return std::nullopt;
    if (digits <= 15) {
        // Both the digits as a whole number and the power of ten are exact doubles, and a division
        // rounds once: the same value from_chars gives, at a fraction of its cost.
        static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::uint64_t whole = 0;
        std::size_t decimals = 0;
        bool afterPoint = false;
        for (std::size_t j = i; j < token.size(); ++j) {
            if (token[j] == '.') {
                afterPoint = true;
                continue;
            }
            whole = whole * 10 + static_cast<std::uint64_t>(token[j] - '0');
            if (afterPoint) ++decimals;
        }
        const double value = static_cast<double>(whole) / powers[decimals];
        return i ? -value : value;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(token.data() + i, token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return i ? -value : value;
}

// Takes the last number field off rest (its separating hyphen included). A hyphen just before
// the number's own text is its sign when signAllowed.
std::optional<double> takeNumber(std::string_view& rest, bool signAllowed) {
    std::size_t hyphen = rest.rfind('-');
    if (hyphen == std::string_view::npos) return std::nullopt;
    std::string_view token = rest.substr(hyphen + 1);
    std::size_t cut = hyphen;
    // On "-5--3" the last hyphen is the sign: the token is "-3", and the cut before the separating
    // hyphen leaves "-5".
    if (signAllowed && hyphen > 0 && rest[hyphen - 1] == '-') {
        token = rest.substr(hyphen);
        cut = hyphen - 1;
    }
    auto value = logNumberValue(token, false);
    // rest is shortened only after a good read, so a field that is no number stays in place.
    if (value) rest = rest.substr(0, cut);
    return value;
}

// 2: known pair, 1: known module, 0: first hyphen, -1: no hyphen at all.
int splitModuleUnit(std::string_view middle, const KnownNames& known, std::string_view& module,
                    std::string_view& unit) {
    std::size_t first = middle.find('-');
    if (first == std::string_view::npos) return -1;
    int best = 0;
    std::size_t at = first;
    if (!known.empty()) {
        // Tries each hyphen as the split. For "a-b-c" with module "a-b" and unit "c" known, "a" is
        // not found, then "a-b" matches as a pair and ends the search. A known module without the
        // unit is remembered, the leftmost one, while the search for a pair goes on. With nothing
        // known the split is "a" and "b-c".
        for (std::size_t h = first; h != std::string_view::npos && best < 2; h = middle.find('-', h + 1)) {
            auto found = known.unitsOf.find(std::string(middle.substr(0, h)));
            if (found == known.unitsOf.end()) continue;
            if (found->second.count(std::string(middle.substr(h + 1)))) {
                best = 2;
                at = h;
            } else if (best == 0) {
                best = 1;
                at = h;
            }
        }
    }
    module = middle.substr(0, at);
    unit = middle.substr(at + 1);
    return best;
}

}  // namespace

std::optional<RunRecord> parseRecordLine(std::string_view line, const KnownNames& known) {
    // A user name may hold hyphens, so each hyphen is tried until a date group follows it; what
    // stands before that one is the user.
    std::size_t p = line.find('-');
    int weekday = -1;
    while (p != std::string_view::npos && (weekday = anchorAt(line, p)) < 0) p = line.find('-', p + 1);
    if (p == std::string_view::npos) return std::nullopt;
    RunRecord r;
    std::string_view a = line.substr(p + 1 + weekday);  // from the hyphen before the date
    r.month = twoDigits(a, 1);
    r.day = twoDigits(a, 4);
    r.year = twoDigits(a, 7) * 100 + twoDigits(a, 9);
    int hh = twoDigits(a, 12), mm = twoDigits(a, 15), ss = twoDigits(a, 18);
    if (!validDate(r.year, r.month, r.day) || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    // 14:03:22 gives 50400 + 180 + 22 = 50602.
    r.secondOfDay = hh * 3600 + mm * 60 + ss;

    // "-" before the middle text so that every field, the first number too, has its hyphen.
    std::string_view rest = a.substr(kDateTimeLength - 1);
    // The numbers are taken from the end, where no name can get in the way.
    // "-math-add-12-40-2-0-1" gives minutes 1, removed 0, wrong 2 and right 40, and leaves
    // "-math-add-12". Once a field fails, those after it are not tried, so testing right covers
    // all four.
    auto minutes = takeNumber(rest, true);
    auto removed = minutes ? takeNumber(rest, true) : std::nullopt;
    auto wrong = removed ? takeNumber(rest, true) : std::nullopt;
    auto right = wrong ? takeNumber(rest, true) : std::nullopt;
    if (!right) return std::nullopt;

    // Frames remaining: "-12" plain, or "--12" which is -12 or a unit name ending in a hyphen.
    std::size_t hyphen = rest.rfind('-');
    if (hyphen == std::string_view::npos) return std::nullopt;
    auto frames = logNumberValue(rest.substr(hyphen + 1), true);
    if (!frames) return std::nullopt;
    // Nothing stands before the frames, so there is no module or unit; the substr below also
    // counts on hyphen being at least 1.
    if (hyphen == 0) return std::nullopt;
    std::string_view module, unit;
    std::string_view plainMiddle = rest.substr(1, hyphen - 1);
    int plainScore = splitModuleUnit(plainMiddle, known, module, unit);
    double framesValue = *frames;
    if (hyphen >= 2 && rest[hyphen - 1] == '-') {
        std::string_view negModule, negUnit;
        int negScore = splitModuleUnit(rest.substr(1, hyphen - 2), known, negModule, negUnit);
        // For "-math-add--12" the readings are unit "add-" with 12 frames and unit "add" with -12.
        // A tie goes to the negative number; the plain reading wins only when it matches the known
        // names better, as when "add-" is a known unit of "math" and "add" is not.
        if (negScore >= 0 && negScore >= plainScore) {
            plainScore = negScore;
            module = negModule;
            unit = negUnit;
            framesValue = -framesValue;
        }
    }
    // Still -1 when neither reading has a hyphen to split at.
    if (plainScore < 0) return std::nullopt;
    // The middle text must not hold a second record's date and time: a torn line glued to the next.
    for (std::size_t h = rest.find('-', 1); h != std::string_view::npos; h = rest.find('-', h + 1))
        if (anchorAt(rest, h) >= 0) return std::nullopt;

    // takeNumber accepts a sign on these fields so that a negative value is recognised and the
    // line refused here.
    if (*minutes <= 0 || *right < 0 || *wrong < 0 || *removed < 0) return std::nullopt;
    // The range of a signed 16-bit integer, tested while the value is a double, as casting one
    // that does not fit an int is undefined.
    if (framesValue < -32768 || framesValue > 32767) return std::nullopt;
    // The texts are copied because line may be a view that the next read overwrites.
    r.user = std::string(line.substr(0, p));
    r.weekday = std::string(line.substr(p + 1, weekday));
    r.module = std::string(module);
    r.unit = std::string(unit);
    r.framesLeft = static_cast<int>(framesValue);
    r.rightPerMinute = *right;
    r.wrongPerMinute = *wrong;
    r.removedPerMinute = *removed;
    r.minutes = *minutes;
    return r;
}

namespace {

// Reads a line as UTF-8 text by the text rule: most lines are ASCII, which reads as it is.
std::optional<RunRecord> parseAsText(std::string_view line, const KnownNames& known, std::string_view holding = {}) {
    auto parse = [&](std::string_view text) -> std::optional<RunRecord> {
        // Looked for after decoding, so holding is compared with UTF-8. A line without it is not
        // parsed and is counted as skipped.
        if (!holding.empty() && text.find(holding) == std::string_view::npos) return std::nullopt;
        return parseRecordLine(text, known);
    };
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The decoded text lives only until the end of this statement, which is enough because a
    // RunRecord owns its strings.
    return ascii ? parse(line) : parse(decodeByRule(line));
}

void count(LineCounts& counts, bool isRun, std::size_t lineNumber) {
    ++counts.lines;
    if (isRun) return;
    ++counts.skipped;
    if (counts.skippedLines.size() < kSkippedLinesKept) counts.skippedLines.push_back(lineNumber);
}

void take(LineCounts& counts, const RunSink& sink, std::optional<RunRecord> record, std::size_t lineNumber) {
    count(counts, record.has_value(), lineNumber);
    if (record) sink(std::move(*record));
}

LogData keepingEveryRun(const std::function<LineCounts(const RunSink&)>& read) {
    LogData data;
    LineCounts counts = read([&data](RunRecord&& r) { data.runs.push_back(std::move(r)); });
    // Assigns only the counts that LogData inherits; the runs gathered by the sink stay.
    static_cast<LineCounts&>(data) = std::move(counts);
    return data;
}

}  // namespace

LineCounts streamPlainLog(const LogSource& source, const KnownNames& known, const RunSink& sink,
                          std::string_view holding) {
    LineCounts counts;
    LogLines lines(source, LogLines::Ends::Any, kLongestRecordLine);
    std::string_view line;
    // Numbers empty lines too, so that a reported number is that of the file, though they enter
    // neither lines nor skipped.
    for (std::size_t lineNumber = 1; lines.next(line); ++lineNumber) {
        if (lineNumber == 1) line = withoutByteOrderMark(line);
        // Tested before the empty check, since a line that was cut may come empty and still has to
        // count as skipped.
        if (lines.cut()) count(counts, false, lineNumber);
        else if (!line.empty()) take(counts, sink, parseAsText(line, known, holding), lineNumber);
    }
    return counts;
}

LineCounts streamEncipheredLog(const LogSource& source, const std::string& key, const KnownNames& known,
                               const RunSink& sink) {
    auto decipher = [&](std::string_view piece) -> std::optional<RunRecord> {
        // Single pieces keep within this length, but two joined ones can exceed it.
        if (piece.size() > kCipherMaxLength) return std::nullopt;
        return parseAsText(decryptline(std::string(piece), key), known);
    };
    LineCounts counts;
    LogLines pieces(source, LogLines::Ends::CrLfOnly, kCipherMaxLength);
    // A piece that did not read, waiting for the next one to be tried joined to it.
    std::optional<std::string> waiting;
    std::size_t waitingNumber = 0;
    std::string_view piece;
    for (std::size_t number = 1; pieces.next(piece); ++number) {
        if (waiting) {
            // An empty or cut piece cannot complete the waiting one, which then counts as skipped.
            if (!piece.empty() && !pieces.cut()) {
                // Puts back the CR LF that the split took away. A record joined this way counts as
                // one line, under the number of its first piece.
                if (auto whole = decipher(*waiting + "\r\n" + std::string(piece))) {
                    take(counts, sink, std::move(whole), waitingNumber);
                    waiting.reset();
                    continue;
                }
            }
            // Only the waiting piece is given up. The present one is tried by itself below and may
            // wait in turn: of A, B and C, where B and C belong together, A is skipped and B
            // joined to C is read.
            count(counts, false, waitingNumber);
            waiting.reset();
        }
        if (pieces.cut()) {
            count(counts, false, number);
            continue;
        }
        if (piece.empty()) continue;
        if (auto record = decipher(piece)) {
            take(counts, sink, std::move(record), number);
        } else {
            // Has to be a copy, as piece is valid only until the next call of next.
            waiting = std::string(piece);
            waitingNumber = number;
        }
    }
    // The last piece has nothing after it to be joined to.
    if (waiting) count(counts, false, waitingNumber);
    return counts;
}

LogData readPlainLog(std::string_view bytes, const KnownNames& known) {
    // The source only views bytes, which is enough because the log is read to its end before this
    // returns.
    return keepingEveryRun([&](const RunSink& sink) { return streamPlainLog(sourceOf(bytes), known, sink); });
}

LogData readEncipheredLog(std::string_view bytes, const std::string& key, const KnownNames& known) {
    return keepingEveryRun([&](const RunSink& sink) { return streamEncipheredLog(sourceOf(bytes), key, known, sink); });
}

}  // namespace chart
