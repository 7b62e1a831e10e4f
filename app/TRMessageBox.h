// A modal message box with no owner window: how the program tells the user about errors.
#pragma once

#include "base/TRString.h"

class TRMessageBox {
public:
    enum Kind { Info = 0, Warning = 1, Error = 2 };

    TRMessageBox();
    TRMessageBox(int kind, const char* text, const char* caption);
    virtual ~TRMessageBox();

    void show(int kind, const char* text, const char* caption);
    void info(const char* text);
    void warning(const char* text);
    void error(const char* text);
    // Returns when the user has closed the box.
    void display(bool okCancel);

    const TRString& text() const { return text_; }
    const TRString& caption() const { return caption_; }
    int kind() const { return kind_; }

    // The MessageBoxA style for a kind: an unknown kind gets buttons and no icon.
    static unsigned int styleFor(int kind, bool okCancel);

private:
    void store(int kind, const char* text, const char* caption);

    TRString text_;
    TRString caption_;
    int kind_;
};
