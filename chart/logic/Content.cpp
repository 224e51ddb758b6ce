#include "chart/logic/Content.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/LineCipher.h"
#include "platform/NumberText.h"
#include "platform/ProgramError.h"
#include "platform/TextCode.h"

namespace chart {
namespace {

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string deciphered(const std::string& line, bool encrypted, const std::string& key) {
    if (!encrypted || line.size() > kCipherMaxLength) return line;
    return decryptline(line, key);
}

// A file's lines as text, deciphered first when the content is enciphered: the text rule applies
// to the deciphered bytes of the whole file.
std::vector<std::string> textLinesOf(const std::string& bytes, bool encrypted, const std::string& key) {
    std::vector<std::string> lines = linesOf(bytes);
    TextRule rule;
    for (std::string& line : lines) {
        line = deciphered(line, encrypted, key);
        rule.see(line);
    }
    // A byte-order mark is no part of the first line; it stands before its text's bytes.
    if (!lines.empty()) lines.front().erase(0, lines.front().size() - withoutByteOrderMark(lines.front()).size());
    for (std::string& line : lines) decodeInPlace(line, rule.code());
    return lines;
}

std::string join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

ContentInfo readContent(const std::string& folder, const std::string& key) {
    ContentInfo info;
    info.folder = folder;
    auto modules = readFileBytes(join(folder, "modules.txt"));
    if (!modules) {
        info.problem = "cannot read " + join(folder, "modules.txt");
        return info;
    }
    std::vector<std::string> names;
    for (const std::string& line : textLinesOf(*modules, false, key)) {
        if (upper(line) == "ENCRYPT") info.encrypted = true;
        else names.push_back(line);
    }
    const std::string ext = info.encrypted ? ".enc" : ".txt";
    for (const std::string& module : names) {
        std::set<std::string>& units = info.known.unitsOf[module];
        if (auto list = readFileBytes(join(join(folder, module), "units" + ext)))
            for (std::string& line : textLinesOf(*list, info.encrypted, key)) units.insert(std::move(line));
    }
    return info;
}

std::optional<double> aimOf(const ContentInfo& content, const std::string& module, const std::string& unit,
                            const std::string& key) {
    const std::string ext = content.encrypted ? ".enc" : ".txt";
    auto bytes = readFileBytes(join(join(content.folder, module), unit + ext));
    if (!bytes) return std::nullopt;
    std::vector<std::string> lines = linesOf(*bytes);
    if (lines.empty()) return 0.0;
    try {
        std::string aim = deciphered(lines.front(), content.encrypted, key);
        return leadingNumber(withoutByteOrderMark(aim));
    } catch (const ProgramError&) {
        return std::nullopt;  // a number too large for a double is no aim to draw
    }
}

}  // namespace chart
