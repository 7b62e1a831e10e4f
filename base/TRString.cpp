#include "base/TRString.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kEmptyCapacity = 33;
constexpr int kSlack = 33;
constexpr int kFormatBuffer = 2048;

int textLength(const char* text) {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int lowerByte(const char* s, int i) {
    return std::tolower(static_cast<unsigned char>(s[i]));
}

int reduce(int r) {
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// 99 stands for "no digit in any base toInt reads".
int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

} // namespace

TRString::TRString() {
    allocate(kEmptyCapacity);
}

TRString::TRString(const char* text) {
    const int n = textLength(text);
    allocate(text ? n + kSlack : kEmptyCapacity);
    if (n > 0)
        std::memcpy(text_, text, n);
    length_ = n;
}

TRString::TRString(char fill, int count) {
    if (count <= 0) {
        allocate(kEmptyCapacity);
        return;
    }
    // Only the characters take the fill; the rest stays zero so the terminator invariant
    // holds for the whole buffer.
    allocate(count + kSlack);
    std::memset(text_, fill, count);
    length_ = fill == '\0' ? 0 : count;
}

TRString::TRString(const TRString& other) : TRObject(other) {
    allocate(other.length_ + kSlack);
    std::memcpy(text_, other.text_, other.length_);
    length_ = other.length_;
}

TRString::~TRString() {
    delete[] text_;
}

void TRString::allocate(int capacity) {
    text_ = new char[capacity]();
    capacity_ = capacity;
    length_ = 0;
}

int TRString::compare(const TRObject* other) const {
    const auto* string = dynamic_cast<const TRString*>(other);
    if (!string)
        return TRObject::compare(other);
    return reduce(std::strcmp(text_, string->text_));
}

TRString& TRString::assign(const char* text) {
    const int n = textLength(text);
    if (capacity_ < n + 1) {
        char* old = text_;
        text_ = new char[n + kSlack]();
        capacity_ = n + kSlack;
        std::memcpy(text_, text, n);
        delete[] old;
    } else if (n > 0) {
        // The source may be a tail of our own buffer.
        std::memmove(text_, text, n);
    }
    text_[n] = '\0';
    length_ = n;
    return *this;
}

TRString& TRString::assign(const TRString& other) {
    if (&other != this)
        assign(other.text_);
    return *this;
}

void TRString::appendBytes(const char* bytes, int n) {
    if (length_ + n >= capacity_)
        reserve(length_ + n + 2);
    std::memcpy(text_ + length_, bytes, n);
    length_ += n;
    text_[length_] = '\0';
}

TRString& TRString::append(const char* text) {
    if (!text)
        return *this;
    if (text >= text_ && text < text_ + capacity_) {
        // Growing would free the characters we are about to copy.
        const TRString copy(text);
        return append(copy.text_);
    }
    appendBytes(text, textLength(text));
    length_ = textLength(text_);
    return *this;
}

TRString& TRString::appendChar(char c) {
    if (length_ + 1 >= capacity_)
        reserve(2 * length_);
    text_[length_] = c;
    ++length_;
    text_[length_] = '\0';
    return *this;
}

TRString& TRString::reserve(int n) {
    if (n < 0)
        n = 0;
    if (n <= capacity_)
        return *this;
    char* grown = new char[n + 1]();
    // The whole old buffer moves, so text written behind the terminator survives.
    std::memcpy(grown, text_, capacity_);
    delete[] text_;
    text_ = grown;
    capacity_ = n + 1;
    length_ = textLength(text_);
    return *this;
}

TRString& TRString::setLength(int n) {
    if (n < 0)
        n = 0;
    if (n <= length_) {
        text_[n] = '\0';
        length_ = n;
        return *this;
    }
    const int spaces = n - length_;
    if (length_ + spaces >= capacity_)
        reserve(length_ + spaces + 2);
    std::memset(text_ + length_, ' ', spaces);
    text_[n] = '\0';
    length_ = n;
    return *this;
}

int TRString::updateLength() {
    length_ = textLength(text_);
    return length_;
}

char* TRString::duplicate() const {
    char* copy = new char[length_ + 1];
    std::memcpy(copy, text_, length_ + 1);
    return copy;
}

char* TRString::copyTo(char* dest, int max) const {
    if (!dest || max < -1)
        return nullptr;
    if (max == -1 || max >= length_) {
        std::memcpy(dest, text_, length_ + 1);
    } else {
        std::memcpy(dest, text_, max);
        dest[max] = '\0';
    }
    return dest;
}

void TRString::substring(TRString& out, int pos, int count) const {
    if (pos < 0 || length_ < pos || count < 1) {
        out.assign("");
        return;
    }
    TRString piece(text_ + pos);
    if (piece.length_ > count)
        piece.setLength(count);
    out.assign(piece.text_);
}

void TRString::left(TRString& out, int count) const {
    substring(out, 0, count);
}

void TRString::right(TRString& out, int count) const {
    if (count >= length_)
        out.assign(*this);
    else
        substring(out, length_ - count, count);
}

int TRString::find(const char* pattern) const {
    if (!pattern)
        return -1;
    const char* hit = std::strstr(text_, pattern);
    return hit ? static_cast<int>(hit - text_) : -1;
}

TRString& TRString::trimLeft() {
    int skip = 0;
    while (skip < length_ && isSpace(text_[skip]))
        ++skip;
    if (skip > 0) {
        std::memmove(text_, text_ + skip, length_ - skip + 1);
        length_ -= skip;
    }
    return *this;
}

TRString& TRString::trimRight() {
    int end = length_;
    while (end > 0 && isSpace(text_[end - 1]))
        --end;
    return setLength(end);
}

TRString& TRString::trim() {
    return trimLeft().trimRight();
}

TRString& TRString::toUpper() {
    for (int i = 0; i < length_; ++i)
        text_[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[i])));
    return *this;
}

TRString& TRString::toLower() {
    for (int i = 0; i < length_; ++i)
        text_[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[i])));
    return *this;
}

TRString& TRString::replaceAll(const char* find, const char* replacement) {
    if (!find || !*find || length_ == 0)
        return *this;
    // Copies, because either argument may point into this string.
    const TRString pattern(find);
    const TRString with(replacement);
    TRString result;
    const char* from = text_;
    const char* hit = std::strstr(from, pattern.text_);
    if (!hit)
        return *this;
    while (hit) {
        result.appendBytes(from, static_cast<int>(hit - from));
        result.appendBytes(with.text_, with.length_);
        from = hit + pattern.length_;
        hit = std::strstr(from, pattern.text_);
    }
    result.append(from);
    return assign(result);
}

bool TRString::nextToken(const TRString& delimiters, TRString& token) {
    const TRString work(*this);
    const char* delims = delimiters.text_;
    const int start = static_cast<int>(std::strspn(work.text_, delims));
    if (start >= work.length_) {
        token.assign("");
        return false;
    }
    const int tokenLength = static_cast<int>(std::strcspn(work.text_ + start, delims));
    const int end = start + tokenLength;
    TRString piece(work.text_ + start);
    piece.setLength(tokenLength);
    // The rest goes first so that a token written into this very string wins.
    assign(end >= work.length_ ? "" : work.text_ + end + 1);
    token.assign(piece);
    return true;
}

TRString& TRString::format(const char* fmt, ...) {
    char buffer[kFormatBuffer];
    buffer[0] = '\0';
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        if (std::vsnprintf(buffer, sizeof buffer, fmt, args) < 0)
            buffer[0] = '\0';
        va_end(args);
    }
    setLength(0);
    return append(buffer);
}

TRString& TRString::setNumber(int32_t value) {
    reserve(14);
    std::snprintf(text_, capacity_, "%ld", static_cast<long>(value));
    updateLength();
    return *this;
}

TRString& TRString::setShort(int16_t value) {
    return setNumber(value);
}

int32_t TRString::toInt() const {
    const char* p = text_;
    while (isSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    // Accumulate the magnitude in 64 bits and stop counting once it is out of range.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    for (int digit = digitValue(*p); digit < base; digit = digitValue(*++p)) {
        magnitude = magnitude * base + digit;
        if (magnitude > limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double TRString::toDouble() const {
    constexpr int kScan = 256;
    constexpr int kKeep = 255;
    char filtered[kKeep + 1];
    int kept = 0;
    auto keep = [&](char c) {
        if (kept < kKeep)
            filtered[kept++] = c;
    };
    for (int i = 0; i < kScan && i < length_; ++i) {
        const char c = text_[i];
        if (c == '-' || c == '.' || c == 'E' || c == 'e' || (c >= '0' && c <= '9')) {
            keep(c);
        } else if (c == 'M' || c == 'm') {
            keep('E');
            keep('6');
        } else if (c == 'T' || c == 't') {
            keep('E');
            keep('3');
        }
    }
    filtered[kept] = '\0';
    return std::atof(filtered);
}

void TRString::toHex(TRString& out) const {
    static const char kDigits[] = "0123456789ABCDEF";
    // Read the source first: out may be this very string.
    const TRString source(*this);
    out.setLength(2 * source.length_);
    for (int i = 0; i < source.length_; ++i) {
        const auto byte = static_cast<unsigned char>(source.text_[i]);
        out.text_[2 * i] = kDigits[byte >> 4];
        out.text_[2 * i + 1] = kDigits[byte & 0x0F];
    }
}

int TRString::compareText(const char* s) const {
    return std::strcmp(text_, s ? s : "");
}

int TRString::compareNoCase(const char* s) const {
    return ::compareNoCase(text_, s);
}

int compareNoCase(const char* a, const char* b) {
    return compareNoCaseN(a, b, INT_MAX);
}

int compareNoCaseN(const char* a, const char* b, int n) {
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (int i = 0; i < n; ++i) {
        const int diff = lowerByte(a, i) - lowerByte(b, i);
        if (diff != 0 || a[i] == '\0')
            return diff;
    }
    return 0;
}

bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

void splitPath(const char* path, TRString& drive, TRString& dir, TRString& name, TRString& ext) {
    // A copy, because the path may be the text of one of the outputs.
    const TRString whole(path);
    const char* p = whole.text();
    drive.assign("");
    if (p[0] != '\0' && p[1] == ':') {
        const char letters[3] = {p[0], ':', '\0'};
        drive.assign(letters);
        p += 2;
    }
    const char* base = p;
    for (const char* s = p; *s; ++s) {
        if (*s == '/' || *s == '\\')
            base = s + 1;
    }
    const TRString rest(p);
    rest.left(dir, static_cast<int>(base - p));
    const char* dot = std::strrchr(base, '.');
    const TRString file(base);
    if (dot) {
        file.left(name, static_cast<int>(dot - base));
        ext.assign(dot);
    } else {
        name.assign(base);
        ext.assign("");
    }
}
