#include "app/TRMessageBox.h"

#include "platform/win32.h"

TRMessageBox::TRMessageBox() : text_("TRMessageBox"), caption_("Message"), kind_(Info) {}

TRMessageBox::TRMessageBox(int kind, const char* text, const char* caption)
    : text_(text), caption_(caption), kind_(kind) {}

TRMessageBox::~TRMessageBox() = default;

void TRMessageBox::store(int kind, const char* text, const char* caption) {
    kind_ = kind;
    text_.assign(text);
    caption_.assign(caption);
}

void TRMessageBox::show(int kind, const char* text, const char* caption) {
    store(kind, text, caption);
    display(false);
}

void TRMessageBox::info(const char* text) {
    show(Info, text, "Info");
}

void TRMessageBox::warning(const char* text) {
    show(Warning, text, "Warning");
}

void TRMessageBox::error(const char* text) {
    show(Error, text, "Error");
}

unsigned int TRMessageBox::styleFor(int kind, bool okCancel) {
    unsigned int style = okCancel ? MB_OKCANCEL : MB_OK;
    switch (kind) {
    case Info:
        return style | MB_ICONINFORMATION;
    case Warning:
        return style | MB_ICONWARNING;
    case Error:
        return style | MB_ICONERROR;
    default:
        return style;
    }
}

void TRMessageBox::display(bool okCancel) {
    MessageBoxA(nullptr, text_.text(), caption_.text(), styleFor(kind_, okCancel));
}
