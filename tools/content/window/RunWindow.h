#pragma once
#include <string>

// The content window as a program: a Qt application with the program's icon, on the folder
// given (or none). Returns the exit status.
int runContentWindow(int argc, char** argv, const std::string& folder, const std::string& key);
