#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Disk;
class FileSteps;

// A unit's removal list: the indexes of the frames the learner removed, one a line in the file
// number form, in the data folder under the module's and the unit's names joined, with ".skp".
// Module "AB" with unit "C" and module "A" with unit "BC" share one list.
struct RemovalList {
    std::vector<std::int16_t> entries;  // in file order
};

// module + unit + ".skp".
std::string removalListName(const std::string& module, const std::string& unit);
// The list of a unit in the data folder (given without a closing separator).
std::string removalListPath(const std::string& dataFolder, const std::string& module, const std::string& unit);
// The line that one removed frame adds: " 7 ".
std::string removalLine(std::int16_t frameIndex);

// Reads a unit's list, every disk call a step of its own: no list is an empty one; at most `most`
// entries are read, the file left to the closing of all files when there are more; an entry beyond
// `room` is error 9, as a store past the end of the caller's table. A skipped read stores the last
// number read again (0 before the first). A line that is no number is error 13, a number beyond 16
// bits error 6; halves round to the even neighbour.
RemovalList readRemovalList(Disk& disk, const std::string& dataFolder, const std::string& module,
                            const std::string& unit, int most, std::size_t room, FileSteps& steps);
