// Runs a batch script: each line is carried out right after it is read. Nothing is shown; a step
// whose call fails simply does nothing and the next one follows.
//
// BatchRun goes through one script a stretch at a time: the steps up to the next wait, then it
// hands the wait back to its caller, which decides how to wait (and may stop there). runBatch
// drives a run to its end on the calling thread, sleeping through each wait.
#pragma once

#include <memory>
#include <optional>

#include "platform/windows.h"

class BatchScriptReader;

class BatchRun {
public:
    // Opens the script; nothing has run yet.
    explicit BatchRun(const WCHAR* path);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // False when the script cannot be opened (then nothing runs).
    bool isOpen() const;
    // Carries out the steps up to the next wait of at least a millisecond and gives its length;
    // nothing once the script has ended.
    std::optional<DWORD> advance();

private:
    std::unique_ptr<BatchScriptReader> script_;
};

// False when the script cannot be opened (then nothing runs); true once the last step is done.
bool runBatch(const WCHAR* path);
