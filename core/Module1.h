#pragma once
#include <string>

#include "core/Services.h"
#include "core/SharedState.h"

inline constexpr const char* kProgramTitle = "Vantaro";
inline constexpr char kSeparator = '/';

// The code module: the shared record, the platform, and the procedures on the record alone.
class Module1 {
public:
    explicit Module1(Services& services) : sys(services) {}

    SharedState s;
    Services& sys;

    // Starts a new count: no unit chosen, the four counters at 0.
    void resetcounts();

    // datafolder + "data" + separator + name.
    std::string dataPath(const std::string& name) const;
    // contentfolder + separator + name.
    std::string contentPath(const std::string& name) const;
};
