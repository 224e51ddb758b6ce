#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/ProgramError.h"

using NameTable = std::array<std::string, 24>;

// The program-wide state: one instance, held by Module1, read and written directly.
struct SharedState {
    NameTable modulenames{};
    NameTable unitnames{};
    std::int16_t unitnum = 0;  // 0 at start, not -1: the summary's first refresh reads it
    std::int16_t modulenum = 0;
    std::string modulecaption;
    double timelimit = 0;  // seconds; -1 means no limit
    std::string username;
    std::int16_t framesleft = 0;
    std::int32_t numright = 0;
    std::int32_t numwrong = 0;
    std::int32_t numremoved = 0;
    std::string aimtext;
    std::int32_t elapsed = 0;
    std::string datafolder;     // ends with exactly one separator
    std::string contentfolder;  // as given; a separator always goes between it and a name
    bool encrypted = false;
    std::string unitext;
};

// An entry of a name table; an index outside 0..23 is error 9, never a wrap.
inline std::string& entry(NameTable& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) throw ProgramError::of(errnum::SubscriptOutOfRange);
    return table[static_cast<std::size_t>(index)];
}
inline const std::string& entry(const NameTable& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size())) throw ProgramError::of(errnum::SubscriptOutOfRange);
    return table[static_cast<std::size_t>(index)];
}
