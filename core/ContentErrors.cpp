/*
 * Words the errors of content files and shows them in a box, or swallows them where a step may
 * fail. reportUnusableFile makes sure a file is named before showContentError shows the text from
 * contentErrorText.
 */
#include "core/ContentErrors.h"

#include "core/Module1.h"
#include "platform/Boxes.h"
#include "platform/ProgramError.h"

std::string contentErrorText(const ProgramError& error) {
    std::string text;
    if (!error.file().empty()) {
        text = "The file " + error.file();
        if (error.line() > 0) text += ", line " + std::to_string(error.line());
        text += ", cannot be used.\r";
    }
    text += error.description();
    return text;
}

void showContentError(Module1& m, const ProgramError& error) {
    m.sys.boxes.ok(contentErrorText(error), kProgramTitle, BoxIcon::Exclamation);
}

void reportUnusableFile(Module1& m, const ProgramError& error, const std::string& path) {
    if (error.isContentError() || !error.file().empty()) showContentError(m, error);
    else showContentError(m, ProgramError::content(path, 0, error.description()));
}

void runIgnoringErrors(const std::function<void()>& step) {
    try {
        // What the step changed before it threw stays changed.
        step();
    } catch (const ProgramError&) {
    }
}
