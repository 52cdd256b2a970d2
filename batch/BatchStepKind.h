// The kinds of batch step. Files and memory hold a step's command letter, never a number, so each
// kind's value is its lower-case letter. Beside the letter, each kind has its picture in the step
// bitmap, its command in the batch edit dialog's insert menu, and its place and label in the step
// dialog's kind list.
#pragma once

#include <cstddef>

#include "platform/windows.h"

enum BatchStepKind : WCHAR {
    StepRun = u'r',      // program path, optionally a comma and the argument string
    StepWait = u's',     // milliseconds, decimal
    StepKey = u'k',      // virtual-key code, decimal: press and release
    StepKeyDown = u'd',  // virtual-key code, decimal
    StepKeyUp = u'u',    // virtual-key code, decimal
    StepCopy = u'c',     // source path, a comma, destination path
    StepDelete = u'x',   // path of the file to delete
    StepBeep = u'b',     // no argument
};

struct BatchStepKindInfo {
    BatchStepKind kind;
    int picture;         // index in the step bitmap
    UINT insertCommand;  // command of the insert menu
    int listPosition;    // position in the step dialog's kind list
    UINT label;          // string of that list's label
};

inline constexpr size_t BatchStepKindCount = 8;
// In the order of the insert menu's commands: run, wait, key, key down, key up, copy, delete, beep.
extern const BatchStepKindInfo batchStepKinds[BatchStepKindCount];

// The lower-case letter of the kind that `c` names in either case, or 0 when it names none.
WCHAR stepLetterOf(WCHAR c);
// The kind's facts for a letter in either case; null for a letter of no kind.
const BatchStepKindInfo* stepKindInfo(WCHAR letter);
// d, k, s and u: the argument is a decimal number, and 0 means the step does nothing.
bool stepTakesNumber(WCHAR letter);
