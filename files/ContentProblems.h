#pragma once
#include <string>

#include "platform/ProgramError.h"

class TextMix;

// Where a reader of content tells what it finds wrong, each problem a content error naming the
// file and the line. The drill program stops at the first error (one box a file); the content
// check lists every error, and the warnings besides.
class ContentProblems {
public:
    virtual ~ContentProblems() = default;
    // The file cannot be used as it stands. A reader goes on after it where it still can.
    void error(const ProgramError& problem) {
        ++errors_;
        onError(problem);
    }
    // The file can be used, but probably not as meant.
    void warning(const ProgramError& problem) { onWarning(problem); }
    int errors() const { return errors_; }
    // Warnings cost the reader time the drill program does not spend, so a reader looks for
    // them only when they are wanted.
    virtual bool wantsWarnings() const { return false; }
    // A line of plain content that the cipher could not take: the content works as it stands,
    // so this matters only to a teacher who means to encipher it, and a reader that wants
    // warnings looks for it only when this is asked for too.
    void cipherFault(const ProgramError& problem) { onCipherFault(problem); }
    virtual bool wantsCipherFaults() const { return false; }

protected:
    virtual void onError(const ProgramError& problem) = 0;
    virtual void onWarning(const ProgramError& /*problem*/) {}
    virtual void onCipherFault(const ProgramError& /*problem*/) {}

private:
    int errors_ = 0;
};

// The drill program's: the first error is thrown, warnings are not looked for.
class FirstErrorThrown : public ContentProblems {
protected:
    void onError(const ProgramError& problem) override { throw problem; }
};

// The warning for a file whose lines mix UTF-8 with other bytes.
ProgramError mixedEncodings(const std::string& path, const TextMix& mix);
