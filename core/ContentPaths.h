#pragma once
#include <optional>
#include <string>

#include "files/ContentPlace.h"
#include "files/UnitFile.h"

class Module1;

// The content folder as the shared state has it: its folder, the key and the cipher switch.
ContentPlace contentPlace(const Module1& m);
// The chosen module's chosen unit.
UnitName chosenUnit(const Module1& m);

// The unit list of the module named.
std::string unitListPath(const Module1& m, const std::string& module);
// That of the chosen module, whose name is checked first.
std::string unitListPath(const Module1& m);
// The chosen unit's file.
std::string unitFilePath(const Module1& m);

// The names at moduleIndex of modulenames and, when given, unitIndex of unitnames, checked
// before they become parts of paths.
void requireSafeNames(const Module1& m, int moduleIndex, std::optional<int> unitIndex = std::nullopt);
