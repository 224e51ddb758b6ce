#pragma once
#include <string>

// Where the readers of content find a folder's files and how those are stored.
struct ContentPlace {
    std::string folder;  // as given; a separator always goes between it and a name
    std::string key;     // the cipher key
    bool encrypted = false;
    std::string unitext = ".txt";  // of the unit lists and unit files

    // folder + separator + name.
    std::string path(const std::string& name) const { return folder + '/' + name; }
};
