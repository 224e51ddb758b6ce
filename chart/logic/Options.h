#pragma once
#include <optional>
#include <string>
#include <vector>

namespace chart {

// vantaro-chart [data folder] [--content FOLDER] [--png FILE] [--svg FILE] [--pdf FILE] [--csv FILE]
//               [--csv-best-of-day] [--module NAME] [--unit NAME] [--fit-days N] [--enciphered]
//               [--add-phase YYYY-MM-DD LABEL] [--set-aim RATE YYYY-MM-DD]
//               [--frames-csv FILE (with --module and --unit)]
// vantaro-chart --class FOLDER [--content FOLDER] [--csv FILE] [--frames-csv FILE] [--fit-days N]
//               [--enciphered]
//               | --help | --version
struct Options {
    std::string dataFolder;  // empty: not given
    std::string contentFolder;
    std::string classFolder;  // not empty: the class view of the learners' folders in it
    std::string png, svg, pdf, csv;
    std::string framesCsv;                    // the frame table of the pair, or the class's hardest frames
    bool csvBestOfDay = false;                // one CSV row a day, the best run
    std::optional<std::string> module, unit;  // as given on the command line (locale bytes)
    int fitDays = 0;                          // 0: all days on the chart
    bool enciphered = false;                  // read record.enc even when record.txt is there
    struct AddPhase {
        int day = 0;
        std::string label;  // as given (locale bytes)
    };
    struct SetAim {
        double rate = 0;
        int day = 0;
    };
    std::optional<AddPhase> addPhase;
    std::optional<SetAim> setAim;
    bool help = false;
    bool version = false;
    std::string error;  // not empty: the command line is wrong
    bool headless() const { return !png.empty() || !svg.empty() || !pdf.empty() || !csv.empty() || !framesCsv.empty(); }
    bool writesNotes() const { return addPhase || setAim; }
};

Options parseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;

}  // namespace chart
