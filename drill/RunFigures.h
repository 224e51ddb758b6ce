#pragma once

struct SharedState;

// What the counters of a run come to, as the summary and the record show them: the time in
// minutes and the rates per minute, each rounded to two decimals, a half to the even neighbour.
struct RunFigures {
    bool timed = false;  // a second was counted; without one there are no rates
    double minutes = 0;
    double rightPerMinute = 0;
    double wrongPerMinute = 0;
    double removedPerMinute = 0;
};

RunFigures runFigures(const SharedState& s);
