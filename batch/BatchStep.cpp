#include "batch/BatchStep.h"

#include <new>

BatchStep::~BatchStep() {
    delete[] text;
}

void BatchStep::setStep(WCHAR newLetter, const WCHAR* newText) {
    // The new text may be the old one: copy before freeing.
    WCHAR* copy = nullptr;
    if (newText) {
        size_t length = wcslen(newText);
        copy = new (std::nothrow) WCHAR[length + 1];
        if (copy) wcscpy(copy, newText);
    }
    delete[] text;
    text = copy;
    letter = towlower(newLetter);
}
