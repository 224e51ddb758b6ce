#pragma once
#include <exception>
#include <string>

// The one error type of the program: a platform error number with its description. Readers of
// content also say where (file and line) the problem lies.
class ProgramError : public std::exception {
public:
    ProgramError(int number, std::string description, std::string file = {}, int line = 0);

    // An error with the standard description of its number.
    static ProgramError of(int number);
    // A content file that breaks its format: shown to the learner as is, never retried.
    static ProgramError content(std::string file, int line, std::string what);

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    bool isContentError() const { return number_ == kContentError; }
    const char* what() const noexcept override { return description_.c_str(); }

    static constexpr int kContentError = 1000;

private:
    int number_;
    std::string description_;
    std::string file_;
    int line_;
};

namespace errnum {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int DeviceIO = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int NoSuchControl = 340;
}  // namespace errnum

// The standard description of an error number ("Overflow", "File not found", ...).
std::string errorDescription(int number);
