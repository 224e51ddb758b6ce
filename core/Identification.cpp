#include "core/Identification.h"

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "core/UserData.h"
#include "platform/Boxes.h"
#include "platform/Disk.h"
#include "platform/ProgramEnd.h"

std::string welcomeText(const std::string& storedName) { return "Welcome " + storedName + ". Is this your name?"; }

namespace {

// The name box is one line: a pasted text keeps only its first line, as a one-line box takes it.
// A line break in the name would split the user file's two lines.
std::string askName(Module1& m) {
    std::string name = m.sys.boxes.input(kNamePrompt, kIdentificationTitle, "");
    std::size_t lineBreak = name.find_first_of("\r\n");
    if (lineBreak != std::string::npos) name.resize(lineBreak);
    return name;
}

}  // namespace

Identification identify(Module1& m, DiskErrorPolicy& policy) {
    if (!m.s.username.empty()) return Identification::Done;
    Disk& disk = m.sys.disk;
    Boxes& boxes = m.sys.boxes;
    const std::string dataFolder = m.s.datafolder + "data";

    // A skipped look-up counts as a missing entry.
    bool hasData = policy.test([&] { return disk.entryExists(dataFolder); }, false);
    if (!hasData) policy.step([&] { disk.createFolder(dataFolder); });

    const std::string path = userFilePath(m);
    bool hasUser = policy.test([&] { return disk.fileExists(path); }, false);
    if (!hasUser) {
        boxes.ok(kNoDataText, kProgramTitle);
        m.s.username = askName(m);
        if (m.s.username.empty()) m.sys.end.endNow();
        writeNewUserFile(m, policy);
        return Identification::Done;
    }

    const std::string storedName = readStoredName(m, policy);

    BoxAnswer answer = boxes.message(welcomeText(storedName), kIdentificationTitle, BoxButtons::YesNo, BoxIcon::None,
                                     BoxDefault::First);
    if (answer == BoxAnswer::Yes) {
        m.s.username = storedName;
        return Identification::Done;
    }

    answer = boxes.message(kOverwriteText, kIdentificationTitle, BoxButtons::YesNo, BoxIcon::None, BoxDefault::First);
    if (answer == BoxAnswer::Yes) {
        m.s.username = askName(m);
        // Nothing is deleted before a name is given.
        if (m.s.username.empty()) m.sys.end.endNow();
        policy.step([&] { disk.deleteAllFiles(dataFolder); });
        writeNewUserFile(m, policy);
        return Identification::Done;
    }

    answer = boxes.message(kOtherDiskText, kOtherDiskText, BoxButtons::OkCancel, BoxIcon::None, BoxDefault::Second);
    if (answer != BoxAnswer::Ok) m.sys.end.endNow();
    return Identification::AnotherDisk;
}
