#pragma once
#include <string>

// The instruction shown in front of a question, chosen by the frame's type; empty for most types.
std::string frameInstruction(const std::string& type);
