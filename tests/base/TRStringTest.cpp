/*
 * Exercises a zero-terminated text buffer that keeps its own length and capacity, together with
 * the free functions for comparing text and splitting paths. Most tests run a table of cases, with
 * a fresh string for each row so that rows cannot affect one another and a trace that names the
 * failing row. The exact capacities are checked because they show when a buffer is reused and when
 * it is replaced. Several tests pass a string's own text as an argument or use it as the output,
 * where an operation that writes too early would destroy what it still has to read.
 */
#include "base/TRString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The invariants every operation must leave behind.
void expectSound(const TRString& s) {
    // The length is stored apart from the text, so an operation that changes one without the other
    // shows up here.
    EXPECT_EQ(static_cast<size_t>(s.length()), std::strlen(s.text()));
    // Strictly less, because the capacity also counts the byte of the terminator.
    EXPECT_LT(s.length(), s.capacity());
}

// Every byte from the terminator to the end of the buffer is zero.
bool zeroBehindText(const TRString& s) {
    // Starts at the terminator itself. The zeros matter to callers who write through text()
    // without a terminator of their own: the byte behind their last character then ends the text.
    for (int i = s.length(); i < s.capacity(); ++i) {
        if (s.text()[i] != '\0')
            return false;
    }
    return true;
}

TEST(TRString, ConstructionSizesTheBuffer) {
    struct Case {
        const char* name;
        // Built in place from the temporary in its row. A copy would be sized to the length, and
        // the row filled with NULs would then show 33 instead of 38.
        TRString made;
        const char* text;
        int capacity;
    };
    TRString reserved("hello");
    // Makes the source much larger than its text, so the copy row can tell sizing by length (5 +
    // 33 = 38) from sizing by capacity.
    reserved.reserve(200);
    // A new buffer has 33 bytes more than the characters asked for: 3 + 33 = 36 for "abc". The NUL
    // fill reserves for its five characters, 38 in all, although its length is 0. Null text and
    // counts below one give an empty string.
    const Case cases[] = {
        {"default", TRString(), "", 33},
        {"null text", TRString(nullptr), "", 33},
        {"empty text", TRString(""), "", 33},
        {"text", TRString("abc"), "abc", 36},
        {"fill", TRString('x', 4), "xxxx", 37},
        {"fill of zero count", TRString('x', 0), "", 33},
        {"fill of negative count", TRString('x', -2), "", 33},
        {"NUL fill", TRString('\0', 5), "", 38},
        {"copy sizes to the length, not the capacity", TRString(reserved), "hello", 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.made.text(), c.text);
        EXPECT_EQ(c.made.capacity(), c.capacity);
        expectSound(c.made);
        EXPECT_TRUE(zeroBehindText(c.made));
    }
}

TEST(TRString, AssignReusesABufferThatFits) {
    TRString s("a longer starting text");
    const int capacity = s.capacity();
    const char* buffer = s.text();
    s.assign("short");
    EXPECT_STREQ(s.text(), "short");
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_EQ(s.text(), buffer);

    // As many characters as the buffer has bytes, so the terminator no longer fits and a new
    // buffer is needed, again with 33 bytes to spare.
    const std::string longer(capacity, 'q');
    s.assign(longer.c_str());
    EXPECT_EQ(s.text(), longer);
    EXPECT_EQ(s.capacity(), capacity + 33);
    expectSound(s);
}

TEST(TRString, AssignHandlesNullSelfAndOwnTail) {
    TRString s("abcdef");
    s.assign(static_cast<const char*>(nullptr));
    EXPECT_STREQ(s.text(), "");
    expectSound(s);

    s.assign("abcdef");
    s.assign(s);
    EXPECT_STREQ(s.text(), "abcdef");

    // The source lies inside the buffer being written. Clearing or freeing that buffer before the
    // characters are moved would lose them.
    s.assign(s.text() + 2);
    EXPECT_STREQ(s.text(), "cdef");
    expectSound(s);

    TRString other("xyz");
    s = other;
    EXPECT_STREQ(s.text(), "xyz");
    // Assignment copies the text and leaves the target's own count of holders at zero.
    EXPECT_EQ(s.references(), 0);
}

// The buffer stays while the new length is below the capacity, otherwise it becomes the new length
// plus 3. "abc" plus 32 gives 35, which fits in 36; plus 33 gives 36, which does not, so the
// capacity becomes 39.
TEST(TRString, AppendGrowsToLengthPlusThree) {
    struct Case {
        const char* start;
        int appended;
        int capacity;
    };
    // "abc" holds 36 bytes; growth starts once the new length reaches the capacity.
    const Case cases[] = {
        {"abc", 0, 36},    {"abc", 32, 36}, {"abc", 33, 39},
        {"abc", 100, 106}, {"", 32, 33},    {"", 33, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + std::to_string(c.appended));
        TRString s(c.start);
        const std::string tail(c.appended, 'z');
        s.append(tail.c_str());
        EXPECT_EQ(s.text(), c.start + tail);
        EXPECT_EQ(s.capacity(), c.capacity);
        expectSound(s);
    }
}

TEST(TRString, AppendOfNullChangesNothing) {
    TRString s("abc");
    s.append(nullptr);
    EXPECT_STREQ(s.text(), "abc");
    EXPECT_EQ(s.capacity(), 36);
}

TEST(TRString, AppendOfItsOwnTextSurvivesGrowth) {
    // Long enough that doubling must reallocate while the source is the old buffer.
    const std::string start(40, 'k');
    // Capacity 40 + 33 = 73, too small for the 80 characters that follow.
    TRString s(start.c_str());
    s.append(s.text());
    EXPECT_EQ(s.text(), start + start);
    // The capacity is now 83 and the new length 90, so the buffer moves again, this time with a
    // source that starts in its middle.
    s.append(s.text() + 70);
    EXPECT_EQ(s.text(), start + start + std::string(10, 'k'));
    expectSound(s);
}

TEST(TRString, AppendCharDoublesWhenFull) {
    TRString s;
    for (int i = 0; i < 32; ++i)
        s.appendChar('a');
    EXPECT_EQ(s.length(), 32);
    EXPECT_EQ(s.capacity(), 33);
    s.appendChar('b');
    // The 33rd character finds the buffer full, since 32 characters and the terminator fill 33
    // bytes. The new capacity is twice the old length plus one: 2 * 32 + 1 = 65, and later 2 * 64
    // + 1 = 129.
    EXPECT_EQ(s.capacity(), 65);
    EXPECT_EQ(s.text(), std::string(32, 'a') + "b");
    for (int i = 0; i < 31; ++i)
        s.appendChar('c');
    EXPECT_EQ(s.capacity(), 65);
    s.appendChar('d');
    EXPECT_EQ(s.capacity(), 129);
    expectSound(s);
    EXPECT_TRUE(zeroBehindText(s));
}

TEST(TRString, ReserveOnlyGrows) {
    struct Case {
        int request;
        int capacity;
    };
    // A request up to the present capacity of 36 changes nothing, and neither does a negative one.
    // A larger request gets one byte on top for the terminator, so 37 gives 38.
    const Case cases[] = {{-5, 36}, {0, 36}, {36, 36}, {37, 38}, {100, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        TRString s("abc");
        s.reserve(c.request);
        EXPECT_STREQ(s.text(), "abc");
        EXPECT_EQ(s.capacity(), c.capacity);
        EXPECT_TRUE(zeroBehindText(s));
    }
}

TEST(TRString, ReserveKeepsTextWrittenBehindTheTerminator) {
    TRString s("ab");
    // Overwrites the terminator while the stored length still says 2. The zeros behind it end the
    // new text, so reserve must carry over the buffer's real content and count it again, not copy
    // just the two characters it knows of.
    std::memcpy(s.text() + 2, "cd", 2);
    s.reserve(80);
    EXPECT_STREQ(s.text(), "abcd");
    EXPECT_EQ(s.length(), 4);
}

TEST(TRString, DirectWritesAreCountedByUpdateLength) {
    TRString s;
    s.reserve(10);
    // No terminator is copied; the zero already at index 10 serves as one. The stored length stays
    // out of date until updateLength counts the text.
    std::memcpy(s.text(), "0123456789", 10);
    EXPECT_EQ(s.updateLength(), 10);
    EXPECT_EQ(s.length(), 10);
}

TEST(TRString, SetLengthCutsOrPadsWithSpaces) {
    struct Case {
        const char* start;
        int length;
        const char* text;
    };
    // A negative length counts as zero, a shorter one cuts, and a longer one fills up with spaces.
    const Case cases[] = {
        {"ab", 5, "ab   "}, {"ab", -1, ""},  {"ab", 0, ""},
        {"ab", 1, "a"},     {"ab", 2, "ab"}, {"", 3, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + std::to_string(c.length));
        TRString s(c.start);
        s.setLength(c.length);
        EXPECT_STREQ(s.text(), c.text);
        expectSound(s);
    }
    TRString grown("ab");
    // "ab" starts with 35 bytes, so here the buffer has to grow before the 98 spaces are written.
    grown.setLength(100);
    EXPECT_EQ(grown.text(), "ab" + std::string(98, ' '));
    expectSound(grown);
}

TEST(TRString, DuplicateIsAnIndependentCopy) {
    TRString s("copy me");
    char* copy = s.duplicate();
    s.assign("changed");
    EXPECT_STREQ(copy, "copy me");
    // The copy comes from new[] and belongs to the caller, independent of the string's later life.
    delete[] copy;
}

TEST(TRString, CopyToHonoursTheLimit) {
    struct Case {
        int max;
        const char* written;
        bool returnsDest;
    };
    // A limit of -1 means the whole text. Limits from zero up count characters without the
    // terminator, which is written as well, so 2 gives "ab" and needs three bytes. The limit -2 is
    // refused: the result is null and the destination keeps its marks.
    const Case cases[] = {
        {-1, "abcde", true}, {5, "abcde", true}, {9, "abcde", true},
        {2, "ab", true},     {0, "", true},      {-2, "#########", false},
    };
    const TRString s("abcde");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        char dest[10] = "#########";
        char* result = s.copyTo(dest, c.max);
        EXPECT_EQ(result, c.returnsDest ? dest : nullptr);
        EXPECT_STREQ(dest, c.written);
    }
    EXPECT_EQ(s.copyTo(nullptr, -1), nullptr);
}

TEST(TRString, SubstringLeftAndRight) {
    struct Case {
        const char* name;
        const char* source;
        char which; // 's'ubstring, 'l'eft, 'r'ight
        int pos;
        int count;
        const char* expected;
    };
    // A count that runs past the end is cut to what is there. A position outside the text, or a
    // count below one, gives an empty result. left and right do not use the position column.
    const Case cases[] = {
        {"cut at the end", "abc", 's', 2, 10, "c"},
        {"position at the end", "abc", 's', 3, 1, ""},
        {"position beyond the end", "abc", 's', 4, 1, ""},
        {"zero count", "abc", 's', 0, 0, ""},
        {"negative count", "abc", 's', 0, -3, ""},
        {"negative position", "abc", 's', -1, 2, ""},
        {"middle", "abcdef", 's', 1, 3, "bcd"},
        {"left", "abcdef", 'l', 0, 2, "ab"},
        {"left longer than text", "ab", 'l', 0, 9, "ab"},
        {"right", "abcdef", 'r', 0, 2, "ef"},
        {"right longer than text", "abc", 'r', 0, 5, "abc"},
        {"right of nothing", "abc", 'r', 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRString s(c.source);
        // Old content in the output shows whether an empty result is really written or the output
        // merely left alone.
        TRString out("previous content");
        if (c.which == 's')
            s.substring(out, c.pos, c.count);
        else if (c.which == 'l')
            s.left(out, c.count);
        else
            s.right(out, c.count);
        EXPECT_STREQ(out.text(), c.expected);
        expectSound(out);
    }
}

TEST(TRString, SubstringIntoItself) {
    TRString s("abcdef");
    // Source and output are the same string, so the wanted characters must be taken before the
    // buffer is overwritten.
    s.substring(s, 1, 3);
    EXPECT_STREQ(s.text(), "bcd");
    s.right(s, 2);
    EXPECT_STREQ(s.text(), "cd");
    expectSound(s);
}

TEST(TRString, Find) {
    const TRString s("hello world");
    // The first of the two places, 4 and 7. Empty text is found at 0, while null is never found.
    EXPECT_EQ(s.find("o"), 4);
    EXPECT_EQ(s.find("world"), 6);
    EXPECT_EQ(s.find("z"), -1);
    EXPECT_EQ(s.find(""), 0);
    EXPECT_EQ(s.find(nullptr), -1);
}

TEST(TRString, TrimmingDropsOnlyWhitespace) {
    struct Case {
        const char* source;
        const char* left;
        const char* right;
        const char* both;
    };
    const Case cases[] = {
        {"  a b \t\n", "a b \t\n", "  a b", "a b"},
        {"\r\v\f", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
        // High bytes are not whitespace, whatever sign char has here.
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Trimming changes the string itself and returns it, so each variant needs its own copy of
        // the source.
        TRString left(c.source), right(c.source), both(c.source);
        EXPECT_STREQ(left.trimLeft().text(), c.left);
        EXPECT_STREQ(right.trimRight().text(), c.right);
        EXPECT_STREQ(both.trim().text(), c.both);
        expectSound(left);
        expectSound(right);
        expectSound(both);
    }
}

TEST(TRString, CaseConversion) {
    TRString s("aBc1_\xE9z");
    // Only ASCII letters change case. The byte \xE9, the digit and the underscore pass through,
    // and the z behind the escape is not a hex digit, so it stays a character of its own.
    EXPECT_STREQ(s.toUpper().text(), "ABC1_\xE9Z");
    EXPECT_STREQ(s.toLower().text(), "abc1_\xE9z");
}

TEST(TRString, ReplaceAll) {
    struct Case {
        const char* source;
        const char* find;
        const char* replacement;
        const char* expected;
    };
    // The text is scanned from the left, and what was put in is not searched again: "aa" with "a"
    // turned into "aa" ends as "aaaa" rather than growing forever, and "aaa" gives "ba" because
    // the first two letters are used up. A null replacement deletes the matches; an empty or null
    // search text changes nothing.
    const Case cases[] = {
        {" a b ", " ", "_", "_a_b_"},
        {"aa", "a", "aa", "aaaa"},
        {"aaa", "aa", "b", "ba"},
        {"abab", "ab", "b", "bb"},
        {"abcabc", "abc", "", ""},
        {"abcabc", "abc", nullptr, ""},
        {"abc", "x", "y", "abc"},
        {"abc", "", "x", "abc"},
        {"abc", nullptr, "x", "abc"},
        {"", "a", "b", ""},
        {"path/to/file", "/", "\\\\", "path\\\\to\\\\file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " / " + (c.find ? c.find : "(null)"));
        TRString s(c.source);
        s.replaceAll(c.find, c.replacement);
        EXPECT_STREQ(s.text(), c.expected);
        expectSound(s);
    }
}

TEST(TRString, ReplaceAllWithArgumentsFromItself) {
    TRString s("abcabc");
    // The search text is the second half of the string itself. It must survive the first
    // replacement, or the second "abc" would no longer be recognised.
    s.replaceAll(s.text() + 3, "x");
    EXPECT_STREQ(s.text(), "xx");
    TRString t("ab");
    // Here the replacement is the string's own text, so it must stay "ab" while the result is
    // built: "a" and then "ab".
    t.replaceAll("b", t.text());
    EXPECT_STREQ(t.text(), "aab");
}

TEST(TRString, NextTokenSplitsFromTheFront) {
    struct Case {
        const char* source;
        const char* delimiters;
        bool found;
        const char* token;
        const char* rest;
    };
    // Leading delimiters are skipped, the token runs up to the next delimiter, and just that one
    // is dropped, which is why "a,,b" leaves ",b". The delimiters form a set of single characters,
    // so " =" splits at a space or at an equals sign. With no token to be had, the call returns
    // false, empties the token and leaves the source as it was.
    const Case cases[] = {
        {"a,b,c", ",", true, "a", "b,c"}, {"abc", ",", true, "abc", ""},
        {",,,", ",", false, "", ",,,"},   {"", ",", false, "", ""},
        {",a,b", ",", true, "a", "b"},    {"a,", ",", true, "a", ""},
        {"a,,b", ",", true, "a", ",b"},   {"a;b,c", ",;", true, "a", "b,c"},
        {"ab", "", true, "ab", ""},       {"  key = value", " =", true, "key", "= value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        TRString s(c.source);
        TRString token("stale");
        EXPECT_EQ(s.nextToken(TRString(c.delimiters), token), c.found);
        EXPECT_STREQ(token.text(), c.token);
        EXPECT_STREQ(s.text(), c.rest);
        expectSound(s);
        expectSound(token);
    }
}

TEST(TRString, NextTokenWalksAList) {
    TRString s(" red, green ,,blue ");
    const TRString delimiters(", ");
    TRString token;
    std::string seen;
    // The loop ends although the list closes with a space: taking "blue" drops that delimiter and
    // leaves nothing. Empty fields are passed over because leading delimiters are skipped on each
    // call.
    while (s.nextToken(delimiters, token))
        seen += std::string("[") + token.text() + "]";
    EXPECT_EQ(seen, "[red][green][blue]");
}

TEST(TRString, NextTokenIntoItself) {
    TRString s("a,b");
    // One string cannot hold both results. The token is what remains, and the rest, "b", is lost.
    EXPECT_TRUE(s.nextToken(TRString(","), s));
    EXPECT_STREQ(s.text(), "a");
}

TEST(TRString, FormatReplacesTheContent) {
    TRString s("previous");
    s.format("%d-%s", 7, "x");
    EXPECT_STREQ(s.text(), "7-x");
    s.format("plain");
    EXPECT_STREQ(s.text(), "plain");
    // The argument points into the buffer about to be replaced, so the result must be complete
    // before the string is changed.
    s.format("%s!", s.text());
    EXPECT_STREQ(s.text(), "plain!");
    expectSound(s);
}

TEST(TRString, FormatCutsLongResultsAtTheWorkBuffer) {
    const std::string large(5000, 'w');
    // The sizes lie around the limit of 2047 characters: 2046 and 2047 come through whole, 2048
    // and 5000 are cut to 2047. The result is always a leading part of the full text and still
    // terminated.
    for (size_t size : {2046u, 2047u, 2048u, 5000u}) {
        SCOPED_TRACE(size);
        TRString s;
        s.format("%s", large.substr(0, size).c_str());
        EXPECT_EQ(static_cast<size_t>(s.length()), size < 2047 ? size : 2047u);
        EXPECT_EQ(s.text(), large.substr(0, s.length()));
        expectSound(s);
    }
}

TEST(TRString, Numbers) {
    struct Case {
        int32_t value;
        bool asShort;
        const char* text;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that negates first and
    // prints the digits afterwards would overflow on it.
    const Case cases[] = {
        {0, false, "0"},
        {-1, false, "-1"},
        {INT32_MAX, false, "2147483647"},
        {INT32_MIN, false, "-2147483648"},
        {-32768, true, "-32768"},
        {32767, true, "32767"},
        {-1, true, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TRString s("old text");
        if (c.asShort)
            s.setShort(static_cast<int16_t>(c.value));
        else
            s.setNumber(c.value);
        EXPECT_STREQ(s.text(), c.text);
        expectSound(s);
    }
}

TEST(TRString, ToIntReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading whitespace and one sign are accepted, then the prefix picks the base: 0x for
    // hexadecimal, a plain 0 for octal, otherwise decimal. Reading stops at the first character
    // that does not fit, so "010" is 8 but "09" is 0, since 9 is no octal digit. Text without a
    // usable digit gives 0, which cannot be told from a real zero.
    const Case cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-42", -42},
        {"+7", 7},
        {"  15", 15},
        {"\t-3 4", -3},
        {"010", 8},
        {"09", 0},
        {"-0x10", -16},
        {"0x", 0},
        {"0xg", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Out of range saturates instead of wrapping.
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
        {"0xFFFFFFFF", INT32_MAX},
        {"-0x80000000", INT32_MIN},
        {"077777777777", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TRString(c.text).toInt(), c.value);
    }
}

TEST(TRString, ToDoubleUnderstandsUnitSuffixes) {
    struct Case {
        const char* text;
        double value;
    };
    // M stands for a million and T for a thousand, in either case, and a space may come before
    // them: "2 T" is 2000. Other letters, as in "dB", do not affect the number, while an exponent
    // such as 1e3 is still read.
    const Case cases[] = {
        {"1.5M", 1.5e6}, {"2 T", 2000.0}, {"-3.2 dB", -3.2}, {"abc", 0.0},
        {"+5", 5.0},     {"1e3", 1000.0}, {"2m", 2e6},       {"0.25t", 250.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(TRString(c.text).toDouble(), c.value);
    }
}

TEST(TRString, ToDoubleReadsAtMost255FilteredCharacters) {
    // 256 digits are scanned but only 255 kept, so one zero is lost.
    const TRString digits(("1" + std::string(300, '0')).c_str());
    // The 1 and 254 zeros make up the 255 characters that are kept.
    EXPECT_DOUBLE_EQ(digits.toDouble(), 1e254);
    // Each suffix doubles in size; the filtered text must still stay in bounds.
    const TRString suffixes(std::string(300, 'M').c_str());
    // No digit comes before the suffixes, so there is no number for them to scale.
    EXPECT_EQ(suffixes.toDouble(), 0.0);
}

TEST(TRString, ToHex) {
    struct Case {
        const char* text;
        const char* hex;
    };
    // Each byte gives two upper-case digits, the high half first, and small values keep their
    // leading zero: \x01 becomes "01". Bytes from \x80 up count as unsigned.
    const Case cases[] = {{"\xC8", "C8"}, {"", ""}, {"Az", "417A"}, {"\x01\xFF", "01FF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        TRString out("previous");
        TRString(c.text).toHex(out);
        EXPECT_STREQ(out.text(), c.hex);
        expectSound(out);
    }
    TRString self("\xAB\xCD");
    // The output is twice as long as the input, so writing straight into the same string would
    // overwrite bytes not yet converted.
    self.toHex(self);
    EXPECT_STREQ(self.text(), "ABCD");
}

TEST(TRString, CompareIsReducedToItsSign) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    // Bytes compare as unsigned, so "z" (0x7A) comes before \x80 even where char is signed.
    const Case cases[] = {
        {"abc", "abd", -1}, {"abc", "abc", 0}, {"b", "a", 1},
        {"abcd", "abc", 1}, {"", "a", -1},     {"z", "\x80", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const TRString a(c.a), b(c.b);
        EXPECT_EQ(a.compare(&b), c.result);
        EXPECT_EQ(b.compare(&a), -c.result);
    }
    const TRObject plain;
    // An object that is not a string, or no object, also compares as 0. A zero therefore means
    // equal text only when the other side is known to be a string.
    EXPECT_EQ(TRString("x").compare(&plain), 0);
    EXPECT_EQ(TRString("x").compare(nullptr), 0);
}

TEST(TRString, CompareTextKeepsTheSign) {
    const TRString s("abc");
    EXPECT_LT(s.compareText("abd"), 0);
    EXPECT_EQ(s.compareText("abc"), 0);
    EXPECT_GT(s.compareText("ab"), 0);
    // Null sorts before the text, as an empty string would.
    EXPECT_GT(s.compareText(nullptr), 0);
}

TEST(TRString, CompareNoCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"ABC", "abc", 0},
        {"abc", "ABD", -1},
        {"abc", "AB", 1},
        {"", "", 0},
        // Letters fold to lower case, so "_" sorts before both "A" and "a".
        {"_", "A", -1},
        {"_", "a", -1},
        {nullptr, "", 0},
        {"a", nullptr, 1},
    };
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the check.
    auto sign = [](int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
        EXPECT_EQ(sign(compareNoCase(c.a, c.b)), c.sign);
        // In the member form the left side is the string object itself, so the row with a null
        // left side is tested through the free function alone.
        if (c.a) {
            EXPECT_EQ(sign(TRString(c.a).compareNoCase(c.b)), c.sign);
        }
    }
}

TEST(TRString, CompareNoCaseN) {
    struct Case {
        const char* a;
        const char* b;
        int n;
        int sign;
    };
    // The count limits how far the texts are compared: "abcX" and "ABCy" are equal over 3
    // characters and differ at the 4th. A count of zero or less compares nothing and gives 0. A
    // count beyond the texts is harmless, because the comparison ends at the terminator.
    const Case cases[] = {
        {"abcX", "ABCy", 3, 0}, {"abcX", "ABCy", 4, -1}, {"abc", "abd", 0, 0},
        {"abc", "abd", -1, 0},  {"ab", "abc", 5, -1},    {"ab", "AB", 100, 0},
    };
    auto sign = [](int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b + " n=" + std::to_string(c.n));
        EXPECT_EQ(sign(compareNoCaseN(c.a, c.b, c.n)), c.sign);
    }
}

TEST(TRString, IsIdentChar) {
    // The two ends of each accepted range, and the underscore.
    for (char c : std::string("azAZ09_"))
        EXPECT_TRUE(isIdentChar(c)) << c;
    // The last two are negative where char is signed, so they must not reach a table or a range
    // check as negative indexes.
    for (char c : std::string(" -.$\t\x80\xFF"))
        EXPECT_FALSE(isIdentChar(c)) << static_cast<int>(c);
    // Tested apart, because a std::string made from a literal ends before its NUL.
    EXPECT_FALSE(isIdentChar('\0'));
}

TEST(TRString, SplitPath) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The directory reaches through the last slash of either kind, and the extension starts at the
    // last dot behind it. So the dot in "/a/b.c/d" belongs to the directory, "file.tar.gz" loses
    // just ".gz", and ".profile" is all extension with an empty name. In each row the four parts
    // joined together give the path again, separators included.
    const Case cases[] = {
        {"C:\\dir\\sub\\file.txt", "C:", "\\dir\\sub\\", "file", ".txt"},
        {"file", "", "", "file", ""},
        {"C:file.tar.gz", "C:", "", "file.tar", ".gz"},
        {"/a/b.c/d", "", "/a/b.c/", "d", ""},
        {"a\\b/c.d", "", "a\\b/", "c", ".d"},
        {"dir\\", "", "dir\\", "", ""},
        {".profile", "", "", "", ".profile"},
        {"name.", "", "", "name", "."},
        {"C:", "C:", "", "", ""},
        {"C", "", "", "C", ""},
        {"\\\\?\\ROOT#MEDIA#0000#{1df47772}\\CONTROL", "", "\\\\?\\ROOT#MEDIA#0000#{1df47772}\\",
         "CONTROL", ""},
        {"", "", "", "", ""},
        {nullptr, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        // The outputs start with old content, so a part missing from the path must be cleared and
        // not just skipped.
        TRString drive("x"), dir("x"), name("x"), ext("x");
        splitPath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive.text(), c.drive);
        EXPECT_STREQ(dir.text(), c.dir);
        EXPECT_STREQ(name.text(), c.name);
        EXPECT_STREQ(ext.text(), c.ext);
    }
}

TEST(TRString, SplitPathHasNoComponentLimits) {
    // Far beyond the fixed component sizes a C runtime would assume.
    const std::string dir = "D:" + std::string(600, 'd') + "\\";
    const std::string name(700, 'n');
    const std::string ext = "." + std::string(400, 'e');
    const std::string path = dir + name + ext;
    TRString d, p, n, e;
    splitPath(path.c_str(), d, p, n, e);
    EXPECT_STREQ(d.text(), "D:");
    // The expected directory was built with the drive in front; dropping two characters removes
    // "D:".
    EXPECT_EQ(p.text(), dir.substr(2));
    EXPECT_EQ(n.text(), name);
    EXPECT_EQ(e.text(), ext);
}

TEST(TRString, SplitPathOfAnOutputsOwnText) {
    TRString path("C:\\x\\y.z");
    TRString dir, name, ext;
    // The path is also the output for the drive. Storing "C:" there overwrites the source, so the
    // other parts must have been taken from it, or from a copy, beforehand.
    splitPath(path.text(), path, dir, name, ext);
    EXPECT_STREQ(path.text(), "C:");
    EXPECT_STREQ(dir.text(), "\\x\\");
    EXPECT_STREQ(name.text(), "y");
    EXPECT_STREQ(ext.text(), ".z");
}

} // namespace
