#include "batch/BatchScript.h"

#include <algorithm>

#include "batch/BatchStepKind.h"

namespace {

// Fills the read buffer beyond what fgetws writes, so the read's length shows even when the
// line holds a NUL character.
constexpr WCHAR Unwritten = 0xFFFF;

}  // namespace

BatchScriptReader::BatchScriptReader(const WCHAR* path) {
    if (!path) return;
    file_ = _wfopen(path, u"rb+");
    if (file_ && std::fseek(file_, 2, SEEK_SET) != 0) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

BatchScriptReader::~BatchScriptReader() {
    if (file_) std::fclose(file_);
}

bool BatchScriptReader::readLine() {
    line_.clear();
    if (!file_) return false;
    bool any = false;
    for (;;) {
        WCHAR piece[LineBufferSize];
        std::fill(piece, piece + LineBufferSize, Unwritten);
        if (!fgetws(piece, LineBufferSize, file_)) break;
        any = true;
        // The terminator fgetws wrote is the last NUL: nothing after it was written.
        size_t length = LineBufferSize - 1;
        while (length > 0 && piece[length] != 0) --length;
        size_t room = LongestLine - std::min(line_.size(), LongestLine);
        line_.append(piece, std::min(length, room));
        bool lineEnded = length > 0 && piece[length - 1] == u'\n';
        // A read shorter than the buffer that did not stop at a line feed met the end of the file.
        if (lineEnded || length < size_t(LineBufferSize - 1)) break;
    }
    return any;
}

bool BatchScriptReader::nextLine() {
    while (readLine()) {
        WCHAR letter = line_.empty() ? 0 : stepLetterOf(line_[0]);
        if (!letter) continue;
        // The argument ends at the line end, or where a NUL would end it as a C string.
        size_t end = 1;
        while (end < line_.size() && line_[end] != u'\r' && line_[end] != u'\n' && line_[end] != 0) ++end;
        line_.resize(end);
        letter_ = letter;
        return true;
    }
    letter_ = 0;
    return false;
}

std::unique_ptr<BatchStep> BatchScriptReader::nextStep() {
    while (nextLine()) {
        if (stepTakesNumber(letter_) && wcstol(argument(), nullptr, 10) == 0) continue;
        auto step = std::make_unique<BatchStep>();
        step->setStep(letter_, letter_ == StepBeep ? nullptr : argument());
        return step;
    }
    return nullptr;
}

BatchScriptWriter::BatchScriptWriter(const WCHAR* path) {
    if (!path) return;
    file_ = _wfopen(path, u"wb+");
    if (!file_) return;
    // The byte-order mark, byte by byte so the order does not depend on the host.
    const unsigned char mark[2] = {0xFF, 0xFE};
    if (std::fwrite(mark, 1, 2, file_) != 2) failed_ = true;
}

BatchScriptWriter::~BatchScriptWriter() {
    if (file_) std::fclose(file_);
}

bool BatchScriptWriter::write(const BatchStep& step) {
    if (!file_) return false;
    // %C is a one-byte character in the wide formatter; step letters are all ASCII.
    if (fwprintf(file_, u"%C%s\r\n", char(step.letter), step.text ? step.text : u"") < 0) failed_ = true;
    return !failed_;
}

bool BatchScriptWriter::close() {
    if (!file_) return false;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

StepParts splitStepArgument(WCHAR* argument) {
    StepParts parts;
    if (!argument) return parts;
    parts.first = wcstok(argument, u",");
    if (parts.first) parts.second = wcstok(nullptr, u",");
    return parts;
}
