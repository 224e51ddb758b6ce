#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Every file operation of the program. A failure throws ProgramError with the error number.
// Paths are byte strings; files hold bytes.
enum class OpenMode {
    Input,     // read from the start
    Output,    // replace: the new content becomes the file whole at close, or not at all
    Append,    // add at the end; each line reaches the file in one write
    OutputLf,  // as Output, but writeLine ends each line with LF alone (a file that had LF ends keeps them)
};

// How many lines read from a file ended in CR LF, in LF alone and in CR alone (the last line
// may have no end).
struct LineEndsRead {
    std::size_t crlf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
};

enum class DiskOp {
    Attributes,
    EntryExists,
    FileExists,
    CreateFolder,
    DeleteFile,
    DeleteAllFiles,
    ListFiles,
    Open,
    ReadLine,
    ReadNumber,
    WriteLine,
    AtEnd,
    Close,
    CloseAll,
    FinishClose,
};
const char* diskOpName(DiskOp op);

class Disk {
public:
    virtual ~Disk() = default;

    // Reads the attributes of a path; throws when it cannot be reached. Nothing else is returned.
    virtual void attributes(const std::string& path) = 0;
    // Whether an entry (folder or file) of that name exists.
    virtual bool entryExists(const std::string& path) = 0;
    // Whether a plain file of that name exists.
    virtual bool fileExists(const std::string& path) = 0;
    virtual void createFolder(const std::string& path) = 0;
    virtual void deleteFile(const std::string& path) = 0;
    // Deletes the plain files directly inside a folder; subfolders and links to folders stay,
    // and nothing outside the folder is touched.
    virtual void deleteAllFiles(const std::string& folder) = 0;
    // Names of the plain, visible files in a folder whose names end with the suffix, sorted.
    virtual std::vector<std::string> listFiles(const std::string& folder, const std::string& suffix) = 0;

    // Opens a file and returns its number (never 0).
    virtual int open(const std::string& path, OpenMode mode) = 0;
    // The next line without its line end (CR LF, lone CR or lone LF). Past the end: error 62.
    virtual std::string readLine(int file) = 0;
    // readLine into the caller's string, reusing its storage; a reader of many lines keeps one.
    // After a failure its content is unspecified.
    virtual void readLineInto(int file, std::string& line) { line = readLine(file); }
    // atEnd and readLine in one call: false at the end, otherwise the next line in line. The
    // view points into the disk's own buffer or into scratch and holds until the next
    // operation on the file; a reader that keeps the line copies it.
    virtual bool nextLine(int file, std::string& scratch, std::string_view& line) {
        if (atEnd(file)) return false;
        readLineInto(file, scratch);
        line = scratch;
        return true;
    }
    // The next number: blanks skipped, ended by a comma, a blank or a line end. Error 13 when the
    // item is not a number, 62 past the end.
    virtual double readNumber(int file) = 0;
    // Writes the text and CR LF (LF alone for a file opened with OutputLf).
    virtual void writeLine(int file, const std::string& text) = 0;
    virtual bool atEnd(int file) = 0;
    // The line ends of the lines read so far from a file open for input; a disk that keeps no
    // line ends (lines held in memory) tells none.
    virtual LineEndsRead lineEndsRead(int /*file*/) { return {}; }
    virtual void close(int file) = 0;
    virtual void closeAll() = 0;

    // close() of a replacement in two steps, so that its flush to the disk overlaps what the
    // caller does next. beginClose takes the file out of the open ones at once (its number is
    // free, closeAll does not meet it) and gives a ticket; in between, the path holds the old
    // file or the new one, each whole. finishClose waits until the new content is the file and
    // throws what close() would have. Opening the same path again finishes it first. A disk
    // that cannot overlap closes in beginClose and gives ticket 0.
    virtual int beginClose(int file) {
        close(file);
        return 0;
    }
    virtual void finishClose(int /*ticket*/) {}

    // Takes the chosen data folder's data subfolder for this program, at the start: false when
    // another program has it. What is held is the folder itself, wherever links lead, so two
    // paths to it meet; a data subfolder not there yet is taken when createFolder makes it. A disk
    // of real folders then refuses links inside data and removes what replacements of its own
    // files a program killed midway left there. A disk without real folders has nothing to take.
    virtual bool claimDataFolder(const std::string& /*datafolder*/) { return true; }

    // Removes what replacements of these files left beside them when a program ended midway:
    // their new files, hidden and named after the file, never committed nor removed. Only those
    // of the files named, and only by the exact name a replacement's new file has. A disk
    // without real folders has none.
    virtual void removeLeftReplacements(const std::vector<std::string>& /*files*/) {}
};
