/*
 * Makes the errors the program throws and gives their numbers a text. An error made from a bare
 * number takes its text from the switch below, while a content error brings its own text and place
 * under the single number kContentError.
 */
#include "platform/ProgramError.h"

#include <utility>

ProgramError::ProgramError(int number, std::string description, std::string file, int line)
    : number_(number), description_(std::move(description)), file_(std::move(file)), line_(line) {}

ProgramError ProgramError::of(int number) { return ProgramError(number, errorDescription(number)); }

ProgramError ProgramError::content(std::string file, int line, std::string what) {
    return ProgramError(kContentError, std::move(what), std::move(file), line);
}

// The cases repeat the values of the errnum constants, so a constant added there needs a case
// here, or its errors show the default text.
std::string errorDescription(int number) {
    switch (number) {
        case 6:
            return "Overflow";
        case 9:
            return "Subscript out of range";
        case 13:
            return "Type mismatch";
        case 52:
            return "Bad file name or number";
        case 53:
            return "File not found";
        case 54:
            return "Bad file mode";
        case 57:
            return "Device I/O error";
        case 58:
            return "File already exists";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end of file";
        case 67:
            return "Too many files";
        case 70:
            return "Permission denied";
        case 71:
            return "Disk not ready";
        case 75:
            return "Path or file access error";
        case 76:
            return "Path not found";
        case 340:
            return "No such element in the control set";
        default:
            return "Application-defined or object-defined error";
    }
}
