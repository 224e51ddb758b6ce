#pragma once
#include <string>
#include <vector>

#include "files/FrameLog.h"

class Module1;
class RunFrames;
struct DateTime;
struct DrillState;
struct Frame;

// The fingerprint of a row of the frame table: its question lines and its answer lines.
std::uint32_t frameFingerprint(const Frame& frame);

// The frame lines of the run just ended, before its frame table is emptied: one per frame
// marked, in the order first marked, at the moment `when`.
std::vector<FrameLine> frameLines(Module1& m, const DrillState& d, const RunFrames& marked, RunKind kind,
                                  const DateTime& when);

// Appends the lines to data/frames.txt, under the record log's boxes: a failing step asks for
// the disk, OK tries it again, Cancel goes on without it.
void writeframes(Module1& m, std::vector<FrameLine> lines);
