#pragma once
#include <functional>
#include <string>

class Module1;
class ProgramError;

// Shows one box for a content file that cannot be used: the file, the line and what is wrong.
void showContentError(Module1& m, const ProgramError& error);
// The text of that box.
std::string contentErrorText(const ProgramError& error);

// Runs a step with every error ignored ("Select New Module"): a failing step is skipped.
void runIgnoringErrors(const std::function<void()>& step);
