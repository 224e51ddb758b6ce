#pragma once
#include <string>

class Module1;
struct DrillState;

// The unit file: contentfolder/module/unit + unitext.
std::string unitFilePath(const Module1& m);
// The counting pass: frames, the switches "norand" and "noskip", framesleft, and the verdict of the
// text rule on the whole file. A file that breaks the format throws a content error
// (ProgramError::content) naming the file, line and fault.
void countframes(Module1& m, DrillState& d);
// The loading pass: the frame table as UTF-8 text by the counting pass's verdict, the aim and the
// drill clock at 0.
void loadframes(Module1& m, DrillState& d);
