#pragma once
#include <string>
#include <vector>

#include "core/Module1.h"
#include "platform/Boxes.h"
#include "platform/ClockRandom.h"
#include "platform/Locale.h"
#include "platform/ProgramEnd.h"
#include "platform/SystemClock.h"

// The program's own readers, run by a tool on a content folder as the drill program runs them:
// the same shared state, with boxes kept for the tool to report instead of shown, and an end of
// the program that stops the reading instead of the process.
class ReadingSession {
public:
    // Thrown where the drill program would end.
    struct Ended {
        int status;
    };
    class KeptBoxes : public Boxes {
    public:
        BoxAnswer message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                          BoxDefault defaultButton) override;
        std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
        std::string chooseFolder(const std::string& prompt) override;
        std::vector<std::string> texts;
    };

    ReadingSession(Disk& disk, const std::string& key, const std::string& contentFolder);
    ReadingSession(const ReadingSession&) = delete;
    ReadingSession& operator=(const ReadingSession&) = delete;

    // The content cipher switch as the module list sets it.
    void setEncrypted(bool on);
    // Chooses module and unit at index 0 of the name tables, as a click on their buttons would.
    void choose(const std::string& module, const std::string& unit = {});

    KeptBoxes boxes;

private:
    class PointLocale : public Locale {
    public:
        char decimalSign() override { return '.'; }
        std::string weekdayName(int weekday) override;
    };
    class StoppingEnd : public ProgramEnd {
    public:
        [[noreturn]] void endWith(int status) override { throw Ended{status}; }
    };
    SystemClock clock_;
    PointLocale locale_;
    ClockRandom random_;
    StoppingEnd end_;
    Services services_;

public:
    Module1 m{services_};
};
