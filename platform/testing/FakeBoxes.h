#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Boxes.h"

// Boxes that answer from a script and record every box shown.
class FakeBoxes : public Boxes {
public:
    enum class Kind { Message, Input, Folder };
    struct Shown {
        Kind kind = Kind::Message;
        std::string text;  // message text, input prompt or chooser prompt
        std::string title;
        BoxButtons buttons = BoxButtons::Ok;
        BoxIcon icon = BoxIcon::None;
        BoxDefault defaultButton = BoxDefault::First;
    };
    // Thrown when a box comes up that the script has no answer for.
    struct Unexpected : std::logic_error {
        using std::logic_error::logic_error;
    };

    // Answers for message boxes, in order. A one-button box needs no answer when none is queued.
    void answer(BoxAnswer a) { answers_.push_back(a); }
    void answerInput(std::string text) { inputs_.push_back(std::move(text)); }
    void answerFolder(std::string path) { folders_.push_back(std::move(path)); }

    BoxAnswer message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                      BoxDefault defaultButton) override;
    std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    std::string chooseFolder(const std::string& prompt) override;

    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;
    const Shown& last() const;
    void clear() { shown_.clear(); }
    bool scriptUsedUp() const { return answers_.empty() && inputs_.empty() && folders_.empty(); }
    // Called with every box before it answers; lets a test act while a box is open.
    void onShow(std::function<void(const Shown&)> hook) { hook_ = std::move(hook); }

private:
    std::deque<BoxAnswer> answers_;
    std::deque<std::string> inputs_;
    std::deque<std::string> folders_;
    std::vector<Shown> shown_;
    std::function<void(const Shown&)> hook_;
};
