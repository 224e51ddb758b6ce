#include "chart/logic/Options.h"

#include <charconv>

#include "chart/logic/Calendar.h"
#include "chart/logic/Celeration.h"
#include "chart/logic/Notes.h"

namespace chart {

const char* const kUsage =
    "Usage: vantaro-chart [data folder] [--content FOLDER] [--png FILE] [--svg FILE] [--pdf FILE]\n"
    "                     [--csv FILE [--csv-best-of-day]] [--module NAME --unit NAME]\n"
    "                     [--fit-days N] [--enciphered]\n"
    "       vantaro-chart DATAFOLDER --module NAME --unit NAME [--add-phase YYYY-MM-DD LABEL]\n"
    "                     [--set-aim RATE YYYY-MM-DD]\n"
    "       vantaro-chart DATAFOLDER --module NAME --unit NAME --frames-csv FILE [--content FOLDER]\n"
    "       vantaro-chart --class FOLDER [--content FOLDER] [--csv FILE] [--frames-csv FILE]\n"
    "                     [--fit-days N] [--enciphered]\n"
    "       vantaro-chart --help | --version\n"
    "Charts data/record.txt (or data/record.enc) of the data folder on a daily Standard Celeration\n"
    "Chart. With --png, --svg, --pdf or --csv the chart of one module/unit pair is written and no\n"
    "window opens; --module and --unit choose the pair (default: the first pair of the log).\n"
    "--add-phase and --set-aim write a phase change or an aim to the data folder's chart notes\n"
    "(data/chart.txt) and exit. --class shows a table of every learner's folder in FOLDER, or with\n"
    "--csv writes it.\n"
    "--frames-csv writes the frame table of the module/unit pair from data/frames.txt (with --class:\n"
    "the hardest frames of each unit across the class, the last 14 days of each learner's log).\n";

namespace {

std::string checkCombination(const Options& o) {
    if (o.csvBestOfDay && o.csv.empty()) return "--csv-best-of-day needs --csv FILE";
    if (!o.classFolder.empty()) {
        if (!o.dataFolder.empty()) return "--class takes no data folder (" + o.dataFolder + ")";
        if (!o.png.empty() || !o.svg.empty() || !o.pdf.empty() || o.module || o.unit || o.writesNotes() ||
            o.csvBestOfDay)
            return "--class writes only --csv; --png, --svg, --pdf, --csv-best-of-day, --module, --unit, "
                   "--add-phase and --set-aim are for one learner";
    }
    if (o.classFolder.empty() && !o.framesCsv.empty() && (!o.module || !o.unit))
        return "--frames-csv needs --module and --unit (or --class FOLDER)";
    if (o.writesNotes()) {
        if (o.dataFolder.empty()) return "--add-phase and --set-aim need the data folder";
        if (!o.module || !o.unit) return "--add-phase and --set-aim need --module and --unit";
        if (o.headless()) return "--add-phase and --set-aim only write the chart notes; export in a run of its own";
    }
    return {};
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) o.error = a + " needs a value";
            else into = args[++i];
        };
        auto twoValues = [&](std::string& first, std::string& second, const char* what) {
            if (i + 2 >= args.size()) {
                o.error = a + " needs " + what;
                return false;
            }
            first = args[++i];
            second = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--enciphered") o.enciphered = true;
        else if (a == "--csv-best-of-day") o.csvBestOfDay = true;
        else if (a == "--content") value(o.contentFolder);
        else if (a == "--class") value(o.classFolder);
        else if (a == "--png") value(o.png);
        else if (a == "--svg") value(o.svg);
        else if (a == "--pdf") value(o.pdf);
        else if (a == "--csv") value(o.csv);
        else if (a == "--frames-csv") value(o.framesCsv);
        else if (a == "--module") value(o.module.emplace());
        else if (a == "--unit") value(o.unit.emplace());
        else if (a == "--fit-days") {
            std::string text;
            value(text);
            if (!o.error.empty()) break;
            int n = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < kMinimumCelerationDays)
                o.error = "--fit-days needs a whole number of at least " + std::to_string(kMinimumCelerationDays);
            else o.fitDays = n;
        } else if (a == "--add-phase") {
            std::string date, label;
            if (!twoValues(date, label, "a date (YYYY-MM-DD) and a label")) break;
            auto day = parseIsoDate(date);
            if (!day) o.error = "--add-phase needs a date as YYYY-MM-DD, not " + date;
            else if (label.empty()) o.error = "--add-phase needs a label";
            else if (std::string problem = noteTextProblem("the label", label); !problem.empty()) o.error = problem;
            else o.addPhase = Options::AddPhase{*day, label};
        } else if (a == "--set-aim") {
            std::string rate, date;
            if (!twoValues(rate, date, "a rate and a date (YYYY-MM-DD)")) break;
            const TypedRate aimRate = typedRate(rate);
            auto day = parseIsoDate(date);
            if (!aimRate.number) o.error = "--set-aim needs a rate above 0 (as 40 or 2.5), not " + rate;
            else if (!aimRate.rate)
                o.error =
                    "--set-aim needs a rate the chart notes can hold (" + std::string(kNotedRates) + "), not " + rate;
            else if (!day) o.error = "--set-aim needs a date as YYYY-MM-DD, not " + date;
            else o.setAim = Options::SetAim{*aimRate.rate, *day};
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') o.error = "unknown option " + a;
        else if (o.dataFolder.empty()) o.dataFolder = a;
        else o.error = "more than one data folder given (" + o.dataFolder + ", " + a + ")";
    }
    if (o.error.empty() && !o.help) o.error = checkCombination(o);
    return o;
}

}  // namespace chart
