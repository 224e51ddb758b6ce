#pragma once
#include <string>

class DiskErrorPolicy;
class Module1;

// The boxes of the identification.
inline constexpr const char* kIdentificationTitle = "Pellwick";
inline constexpr const char* kNoDataText = "The disk contains no user data.";
inline constexpr const char* kNamePrompt = "What is your name?";
inline constexpr const char* kOverwriteText =
    "The program has located another user's data in this directoy.  Do you want to overwrite the data?";
inline constexpr const char* kOtherDiskText = "Please insert another disk and click OK";
std::string welcomeText(const std::string& storedName);

enum class Identification {
    Done,        // username is set: go on with the module list
    AnotherDisk  // the learner changed the disk: arm the policy again and start over
};

// The identification half of the module screen's Init, under the armed policy (505/506).
// Sets username, or ends the program on an empty name or a refused disk.
Identification identify(Module1& m, DiskErrorPolicy& policy);
