#include "chart/logic/Options.h"

#include <charconv>

#include "chart/logic/Celeration.h"

namespace chart {

const char* const kUsage =
    "Usage: vantaro-chart [data folder] [--content FOLDER] [--png FILE] [--svg FILE] [--csv FILE]\n"
    "                     [--module NAME --unit NAME] [--fit-days N] [--enciphered]\n"
    "       vantaro-chart --help | --version\n"
    "Charts data/record.txt (or data/record.enc) of the data folder on a daily Standard Celeration\n"
    "Chart. With --png, --svg or --csv the chart of one module/unit pair is written and no window\n"
    "opens; --module and --unit choose the pair (default: the first pair of the log).\n";

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) o.error = a + " needs a value";
            else into = args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--enciphered") o.enciphered = true;
        else if (a == "--content") value(o.contentFolder);
        else if (a == "--png") value(o.png);
        else if (a == "--svg") value(o.svg);
        else if (a == "--csv") value(o.csv);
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
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') o.error = "unknown option " + a;
        else if (o.dataFolder.empty()) o.dataFolder = a;
        else o.error = "more than one data folder given (" + o.dataFolder + ", " + a + ")";
    }
    return o;
}

}  // namespace chart
