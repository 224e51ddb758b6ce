#pragma once

class ContentProblems;
class Module1;
struct DrillState;

// The counting pass of the chosen unit into the drill state: frames, the switches "norand" and
// "noskip", framesleft, and the verdict of the text rule on the whole file. A file that breaks
// the format throws a content error (ProgramError::content) naming the file, line and fault.
void countframes(Module1& m, DrillState& d);
// The counting pass telling its problems instead: countframes stops at the first; the content
// check hears every fault of the layout, with the warnings besides. The frame count and
// framesleft are set only when no error was told.
void scanUnitFile(Module1& m, DrillState& d, ContentProblems& problems);
// The loading pass: the frame table as UTF-8 text by the counting pass's verdict, the aim and the
// drill clock at 0; a box for each answer line beyond the 14th.
void loadframes(Module1& m, DrillState& d);
