#pragma once
#include <functional>
#include <string>

class Module1;
class ProgramError;

// Shows one box for a content file that cannot be used: the file, the line and what is wrong.
void showContentError(Module1& m, const ProgramError& error);
// The one report of a file that a screen or a unit start cannot use: an error that names its
// file is shown as it is, any other as an error of the file at path.
void reportUnusableFile(Module1& m, const ProgramError& error, const std::string& path);
// The text of that box.
std::string contentErrorText(const ProgramError& error);

// Runs a step with every error ignored ("Select New Module"): a failing step is skipped.
void runIgnoringErrors(const std::function<void()>& step);
