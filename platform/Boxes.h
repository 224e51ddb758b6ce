#pragma once
#include <string>

// Modal boxes the program shows. Every text is UTF-8; the chosen folder is the file system's bytes.
enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxIcon { None, Critical, Exclamation };
enum class BoxAnswer { Ok, Cancel, Yes, No };
// Which button is the default: the first (OK, Yes) or the second (Cancel, No).
enum class BoxDefault { First, Second };

class Boxes {
public:
    virtual ~Boxes() = default;
    virtual BoxAnswer message(const std::string& text, const std::string& title, BoxButtons buttons, BoxIcon icon,
                              BoxDefault defaultButton) = 0;
    // The text given, or the empty text on Cancel.
    virtual std::string input(const std::string& prompt, const std::string& title, const std::string& defaultText) = 0;
    // The full path of the folder chosen, or the empty text on cancel.
    virtual std::string chooseFolder(const std::string& prompt) = 0;

    // The common one-button box.
    void ok(const std::string& text, const std::string& title, BoxIcon icon = BoxIcon::None) {
        message(text, title, BoxButtons::Ok, icon, BoxDefault::First);
    }
};
