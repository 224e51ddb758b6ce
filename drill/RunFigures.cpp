/*
 * Turns a run's seconds and counters into rounded minutes and rates per minute.
 */
#include "drill/RunFigures.h"

#include "core/SharedState.h"
#include "files/NumberForms.h"

RunFigures runFigures(const SharedState& s) {
    RunFigures figures;
    // 90 seconds give 1.5 minutes, so 12 right make 8 per minute; 0 seconds return before the
    // divisions.
    const double minutes = s.elapsed / 60.0;
    figures.minutes = roundTwoDecimals(minutes);
    figures.timed = minutes != 0;
    if (!figures.timed) return figures;
    // Rates of the minutes as counted, not of the rounded ones.
    figures.rightPerMinute = roundTwoDecimals(s.numright / minutes);
    figures.wrongPerMinute = roundTwoDecimals(s.numwrong / minutes);
    figures.removedPerMinute = roundTwoDecimals(s.numremoved / minutes);
    return figures;
}
