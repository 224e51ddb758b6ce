#pragma once

class Module1;

inline constexpr const char* kFolderInUseText = "This data folder is in use by another Vantaro window.";

// Takes the chosen data folder's data subfolder for this program, made first when it is missing.
// When another program has it, by whatever path, says so and ends this one: two programs writing
// one folder's files would spoil each other's.
void claimDataFolder(Module1& m);
