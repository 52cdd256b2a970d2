#include "dialogs/TextFields.h"

void copyCut(WCHAR* field, size_t capacity, const WCHAR* source) {
    if (!field || capacity == 0) return;
    size_t length = 0;
    if (source)
        while (length + 1 < capacity && source[length]) ++length;
    for (size_t i = 0; i < length; ++i) field[i] = source[i];
    field[length] = u'\0';
}
