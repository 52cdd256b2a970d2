#include "base/Texts.h"

#include "base/ResidentProgram.h"

int loadTextFrom(HINSTANCE instance, WCHAR* buffer, UINT id) {
    int length = LoadStringW(instance, id, buffer, TextBufferSize);
    if (length < 0) length = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == u'|') buffer[i] = u'\0';
    }
    return length;
}

int loadText(WCHAR* buffer, UINT id) {
    return loadTextFrom(programModule(), buffer, id);
}

int showMessage(HWND owner, UINT textId, UINT captionId) {
    WCHAR text[TextBufferSize];
    WCHAR caption[TextBufferSize];
    loadText(text, textId);
    loadText(caption, captionId);
    return MessageBoxW(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}
