#pragma once
#include <functional>

class DrillRun;
class DrillView;
class Module1;

// What reads the unit and shows its first frame: the run's own start, or a stand-in that lets
// tests and benches watch the screens meanwhile. True when the first frame shows.
using RunStart = std::function<bool()>;

// A click on the unit button `index`, as one step: the names checked, the user file written anew
// with the time limit, the loading notice up while the unit is read, the user file's flush, and a
// started run taken back when that flush fails. Every failure is told in one box and leaves the
// practice screen as it was. True when the run started and stays.
bool startUnit(Module1& m, DrillRun& run, DrillView& view, int index, const RunStart& standIn = {});
