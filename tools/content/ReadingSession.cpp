#include "tools/content/ReadingSession.h"

BoxAnswer ReadingSession::KeptBoxes::message(const std::string& text, const std::string&, BoxButtons buttons, BoxIcon,
                                             BoxDefault) {
    texts.push_back(text);
    // A question of the disk error policy is answered as a learner at a machine without a
    // floppy would: skip the step.
    return buttons == BoxButtons::OkCancel ? BoxAnswer::Cancel
           : buttons == BoxButtons::YesNo  ? BoxAnswer::No
                                           : BoxAnswer::Ok;
}

std::string ReadingSession::KeptBoxes::input(const std::string& prompt, const std::string&, const std::string&) {
    texts.push_back(prompt);
    return {};
}

std::string ReadingSession::KeptBoxes::chooseFolder(const std::string& prompt) {
    texts.push_back(prompt);
    return {};
}

std::string ReadingSession::PointLocale::weekdayName(int weekday) {
    static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Sunday is 0; a number outside 0 to 6 gives an empty name instead of reading past the table.
    return weekday >= 0 && weekday < 7 ? names[weekday] : "";
}

ReadingSession::ReadingSession(Disk& disk, const std::string& key, const std::string& contentFolder)
    : services_{boxes, disk, clock_, locale_, random_, end_, key, "", ""} {
    m.s.contentfolder = contentFolder;
    setEncrypted(false);
}

void ReadingSession::setEncrypted(bool on) {
    // The switch and the file extension must change together, or enciphered content would be
    // sought under .txt names.
    m.s.encrypted = on;
    m.s.unitext = on ? ".enc" : ".txt";
}

void ReadingSession::choose(const std::string& module, const std::string& unit) {
    m.s.modulenames[0] = module;
    m.s.modulenum = 0;
    m.s.unitnames[0] = unit;
    m.s.unitnum = 0;
}
