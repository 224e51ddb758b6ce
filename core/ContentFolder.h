#pragma once
#include <string>

class Disk;

// The folder the content is read from: the command line's text when there is one, else the
// program's own folder. An installed program's own folder (bin/) holds no content, so when it has
// no module list and the sample content installed with the program has one, that sample is the
// content folder.
std::string contentFolderOf(const std::string& commandline, const std::string& programfolder, Disk& disk);

// The installed sample content as seen from the program's folder. The ".." is left for the file
// system to resolve, which also holds where the program's folder is reached through a link.
std::string installedSampleFolder(const std::string& programfolder);
