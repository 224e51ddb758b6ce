#pragma once
#include <optional>
#include <string>
#include <vector>

namespace chart {

// vantaro-chart [data folder] [--content FOLDER] [--png FILE] [--svg FILE] [--csv FILE]
//               [--module NAME] [--unit NAME] [--fit-days N] [--enciphered]
//               | --help | --version
struct Options {
    std::string dataFolder;  // empty: not given
    std::string contentFolder;
    std::string png, svg, csv;
    std::optional<std::string> module, unit;  // as given on the command line (locale bytes)
    int fitDays = 0;                          // 0: all days on the chart
    bool enciphered = false;                  // read record.enc even when record.txt is there
    bool help = false;
    bool version = false;
    std::string error;  // not empty: the command line is wrong
    bool headless() const { return !png.empty() || !svg.empty() || !csv.empty(); }
};

Options parseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;

}  // namespace chart
