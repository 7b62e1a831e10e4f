// The library's one string class: an owned, NUL-terminated 8-bit buffer with an explicit
// length and capacity. Every buffer is zero-filled when allocated, so callers that write
// into text() directly (and then call updateLength) always find a terminator behind
// what they wrote, as long as they stay below capacity().
#pragma once

#include "base/TRObject.h"

#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define TR_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define TR_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

class TRString : public TRObject {
public:
    TRString();
    TRString(const char* text);
    TRString(char fill, int count);
    TRString(const TRString& other);
    // assign(const TRString&) leaves a string assigned to itself as it is.
    TRString& operator=(const TRString& other) { // NOLINT(bugprone-unhandled-self-assignment)
        return assign(other);
    }
    ~TRString() override;

    // Slot 0: strcmp order reduced to -1, 0 or 1. Anything that is not a string compares
    // as the base object does.
    int compare(const TRObject* other) const override;

    TRString& assign(const char* text);
    TRString& assign(const TRString& other);
    TRString& append(const char* text);
    TRString& appendChar(char c);
    TRString& reserve(int n);
    TRString& setLength(int n);
    int updateLength();

    int length() const { return length_; }
    int capacity() const { return capacity_; }
    const char* text() const { return text_; }
    // Writable view for callers that fill the buffer themselves (then updateLength).
    char* text() { return text_; }
    bool isEmpty() const { return length_ == 0; }

    // A new[] array holding a copy; the caller delete[]s it.
    char* duplicate() const;
    // max -1 copies everything; any other negative max writes nothing and returns null.
    char* copyTo(char* dest, int max) const;
    void substring(TRString& out, int pos, int count) const;
    void left(TRString& out, int count) const;
    void right(TRString& out, int count) const;
    int find(const char* pattern) const;

    TRString& trimLeft();
    TRString& trimRight();
    TRString& trim();
    TRString& toUpper();
    TRString& toLower();
    TRString& replaceAll(const char* find, const char* replacement);
    bool nextToken(const TRString& delimiters, TRString& token);

    // Results longer than 2047 characters are cut there.
    TRString& format(const char* fmt, ...) TR_PRINTF_FORMAT(2, 3);
    TRString& setNumber(int32_t value);
    TRString& setShort(int16_t value);

    // The leading number in scanf "%i" notation; out-of-range values saturate to the
    // int32 range, text without a number gives 0.
    int32_t toInt() const;
    double toDouble() const;
    void toHex(TRString& out) const;

    int compareText(const char* s) const;
    int compareNoCase(const char* s) const;

private:
    void allocate(int capacity);
    void appendBytes(const char* bytes, int n);

    char* text_ = nullptr;
    int32_t capacity_ = 0;
    int32_t length_ = 0;
};

// Case-insensitive comparisons in _stricmp/_strnicmp manner: both sides are folded to
// lower case, the result is the difference of the first unequal bytes. Null reads as "".
int compareNoCase(const char* a, const char* b);
int compareNoCaseN(const char* a, const char* b, int n);
bool isIdentChar(char c);
// Splits a Windows path the way _splitpath does: drive "C:", directory up to and including
// the last slash or backslash, extension from the last dot of the final component.
void splitPath(const char* path, TRString& drive, TRString& dir, TRString& name, TRString& ext);
