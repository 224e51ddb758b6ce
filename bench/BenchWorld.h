#pragma once
#include <string>

#include "drill/DrillState.h"
#include "platform/testing/TempFolder.h"
#include "tests/support/TestWorld.h"

// The largest unit the format allows: 1500 frames, a two-line question and 14 answer lines of
// about 70 characters each, enciphered; and a removal list of 750 entries.
inline constexpr int kBenchFrames = 1500;
inline constexpr int kBenchRemoved = 750;
inline constexpr const char* kBenchKey = "VTR";
inline constexpr const char* kBenchModule = "Largest";
inline constexpr const char* kBenchUnit = "Full deck";

// A content folder and a data folder on real temporary folders, written once.
class BenchContent {
public:
    BenchContent();
    const std::string& contentFolder() const { return content_; }
    std::string dataFolder() const { return data_.path() + "/"; }
    const std::string& unitPath() const { return unitPath_; }
    const std::string& removalPath() const { return removalPath_; }
    std::size_t unitBytes() const { return unitBytes_; }

private:
    TempFolder root_;
    TempFolder data_;
    std::string content_;
    std::string unitPath_;
    std::string removalPath_;
    std::size_t unitBytes_ = 0;
};

// The content made once per process.
const BenchContent& benchContent();

// A Module1 on the real disk with scripted boxes, pointed at the largest unit.
struct BenchWorld : PlainWorld {
    BenchWorld();
    // On folders made by another process (a child must not make the content itself: that
    // would count in its memory).
    BenchWorld(const std::string& contentFolder, const std::string& dataFolder);
};

// The frame order by falling key, equal keys kept in index order: what the exchange passes give.
void orderByFallingKey(DrillState& d, Random& random);
