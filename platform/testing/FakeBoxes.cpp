/*
 * Stands in for the user: each box is recorded, then shown to the hook, then answered from the
 * front of its own queue. Messages, inputs and folders have separate queues, so only the order
 * within one kind matters.
 */
#include "platform/testing/FakeBoxes.h"

BoxAnswer FakeBoxes::message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                             BoxDefault defaultButton) {
    shown_.push_back({Kind::Message, text, title, buttons, icon, defaultButton});
    // Runs before the queue is looked at, so the hook can still supply this box's answer.
    if (hook_) hook_(shown_.back());
    if (answers_.empty()) {
        // Only an Ok box has an answer that needs no choice; a queued one still goes first.
        if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
        throw Unexpected("no scripted answer for the box \"" + text + "\"");
    }
    BoxAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

// The default text is neither recorded nor returned; the script must give the whole input.
std::string FakeBoxes::input(const std::string& prompt, const std::string& title, const std::string&) {
    shown_.push_back({Kind::Input, prompt, title, BoxButtons::OkCancel, BoxIcon::None, BoxDefault::First});
    if (hook_) hook_(shown_.back());
    if (inputs_.empty()) throw Unexpected("no scripted answer for the input box \"" + prompt + "\"");
    std::string text = inputs_.front();
    inputs_.pop_front();
    return text;
}

std::string FakeBoxes::chooseFolder(const std::string& prompt) {
    shown_.push_back({Kind::Folder, prompt, {}, BoxButtons::OkCancel, BoxIcon::None, BoxDefault::First});
    if (hook_) hook_(shown_.back());
    if (folders_.empty()) throw Unexpected("no scripted answer for the folder chooser \"" + prompt + "\"");
    std::string path = folders_.front();
    folders_.pop_front();
    return path;
}

std::vector<std::string> FakeBoxes::texts() const {
    std::vector<std::string> all;
    for (const auto& s : shown_) all.push_back(s.text);
    return all;
}

// The reference holds until the next box is recorded or clear() is called.
const FakeBoxes::Shown& FakeBoxes::last() const {
    if (shown_.empty()) throw Unexpected("no box was shown");
    return shown_.back();
}
