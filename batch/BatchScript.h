// The batch script file: the bytes FF FE, then one line a step, UTF-16LE: the command letter,
// the argument text right after it, CR LF. A beep's line is its letter alone.
//
// Reading starts at byte 2 whatever the first two bytes are, and takes one line at a time through
// a buffer of LineBufferSize characters. A line longer than that buffer is joined from its pieces
// and read whole, up to LongestLine characters (the rest of such a line is passed over), so no
// later piece of it is ever taken for a step of its own. A line whose first character is none of
// the step letters, in either case, is skipped; so are empty lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "batch/BatchStep.h"
#include "platform/windows.h"

class BatchScriptReader {
public:
    static constexpr int LineBufferSize = 260;
    static constexpr size_t LongestLine = 4096;

    // Opens the script for reading ("rb+": it must also be writable) and moves to byte 2.
    explicit BatchScriptReader(const WCHAR* path);
    ~BatchScriptReader();
    BatchScriptReader(const BatchScriptReader&) = delete;
    BatchScriptReader& operator=(const BatchScriptReader&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    // Moves to the next line whose first character is a step letter; false at the end of the file.
    bool nextLine();
    // The current line's letter, lowered.
    WCHAR letter() const { return letter_; }
    // The current line after its letter, up to its first CR or LF. Writable, so that it can be
    // split in place (splitStepArgument); valid until the next read.
    WCHAR* argument() { return line_.data() + 1; }

    // The next step as the batch edit dialog keeps it: d, k, s and u lines whose number is 0 are
    // dropped, and a beep gets no text. Null at the end of the file.
    std::unique_ptr<BatchStep> nextStep();

private:
    // The next whole line, line end included; false at the end of the file.
    bool readLine();

    FILE* file_ = nullptr;
    std::u16string line_;
    WCHAR letter_ = 0;
};

class BatchScriptWriter {
public:
    // Starts the script with FF FE; nothing reaches the file before close(), which replaces it
    // whole, so a failure or a power cut leaves the old script or the new one.
    explicit BatchScriptWriter(const WCHAR* path);
    ~BatchScriptWriter();  // closes the file if close() was not called
    BatchScriptWriter(const BatchScriptWriter&) = delete;
    BatchScriptWriter& operator=(const BatchScriptWriter&) = delete;

    bool isOpen() const { return open_; }
    // One line "%C%s\r\n": the letter, the text (nothing when the step has none), CR, LF.
    bool write(const BatchStep& step);
    // Writes the file; false when it had no path or the file could not be written.
    bool close();

private:
    std::u16string path_;
    std::string bytes_;
    bool open_ = false;
};

// The two parts of a run or copy argument, split in place at commas with wcstok: leading commas
// are skipped, the first token is the first part, the next token the second. Either may be null.
struct StepParts {
    WCHAR* first = nullptr;
    WCHAR* second = nullptr;
};
StepParts splitStepArgument(WCHAR* argument);
