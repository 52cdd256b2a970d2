#include "batch/BatchStepKind.h"

#include "resources/resource.h"

const BatchStepKindInfo batchStepKinds[BatchStepKindCount] = {
    {StepRun, 0, IDM_STEP_RUN, 0, IDS_STEP_RUN},
    {StepWait, 1, IDM_STEP_WAIT, 4, IDS_STEP_WAIT},
    {StepKey, 2, IDM_STEP_KEY, 1, IDS_STEP_KEY},
    {StepKeyDown, 3, IDM_STEP_KEY_DOWN, 2, IDS_STEP_KEY_DOWN},
    {StepKeyUp, 4, IDM_STEP_KEY_UP, 3, IDS_STEP_KEY_UP},
    {StepCopy, 5, IDM_STEP_COPY_FILE, 6, IDS_STEP_COPY},
    {StepDelete, 6, IDM_STEP_DELETE_FILE, 5, IDS_STEP_DELETE},
    {StepBeep, 7, IDM_STEP_BEEP, 7, IDS_STEP_BEEP},
};

const BatchStepKindInfo* stepKindInfo(WCHAR letter) {
    WCHAR lower = towlower(letter);
    for (const BatchStepKindInfo& info : batchStepKinds)
        if (info.kind == lower) return &info;
    return nullptr;
}

WCHAR stepLetterOf(WCHAR c) {
    const BatchStepKindInfo* info = stepKindInfo(c);
    return info ? WCHAR(info->kind) : 0;
}

bool stepTakesNumber(WCHAR letter) {
    switch (towlower(letter)) {
        case StepKeyDown:
        case StepKey:
        case StepWait:
        case StepKeyUp: return true;
        default: return false;
    }
}
