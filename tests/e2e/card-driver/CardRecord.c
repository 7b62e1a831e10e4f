/*
 * Holds the virtual card's rules for one fixed-layout record, worked on as raw bytes at fixed
 * offsets. A request's code and buffer lengths are checked first, without touching a record. A
 * written record is then merged field by field into the card's own, which decides what may change.
 * An answer is a copy of the card's record with the requested faults applied to the copy, so the
 * card's own values stay intact. There is no state here: the caller owns the records passed in.
 */
#include "CardRecord.h"

#include <string.h>

/* Where things are: three groups of eight channels of eight faders, and the sync block
 * between the second and the third group. */
enum {
    GROUP_SIZE = 1004,
    GROUP_CHANNEL_COUNT = 0, /* int32 */
    GROUP_DISPLAY_MODE = 4,  /* int32 */
    GROUP_SELECTED = 10,     /* uint8 */
    /* Eight channels of 124 bytes after these 12 header bytes make up GROUP_SIZE: 12 + 8 * 124 =
       1004. */
    GROUP_CHANNELS = 12,
    CHANNEL_SIZE = 124,
    CHANNEL_NAME = 0,         /* 64 bytes */
    CHANNEL_FADER_COUNT = 64, /* int16 */
    CHANNEL_MUTE_AVAILABLE = 66,
    CHANNEL_MUTE_ON = 70,
    CHANNEL_LEVEL_AVAILABLE = 71,
    CHANNEL_GANG_OFF = 72,
    /* Eight faders of 6 bytes from here end the channel: 76 + 8 * 6 = 124. */
    CHANNEL_FADERS = 76,
    FADER_SIZE = 6,       /* int16 min, value, max */
    SYNC_COUNT = 2008,    /* int32 */
    SYNC_SELECTED = 2012, /* uint8 */
    SYNC_NAMES = 2013,    /* 8 x 64 bytes */
    INPUT_MONITOR_PRESENT = 3532,
    INPUT_MONITOR_ASIO = 3533,
    INPUT_MONITOR_ON = 3534,
    NAME_SIZE = 64,
    SLOTS = 8,
};

/* The third group does not follow at 2008, where the sync block lies. That block's names end at
   2013 + 8 * 64 = 2525, and the group starts at the next multiple of four, 2528. */
static const uint32_t kGroups[3] = {0, 1004, 2528};

/* Copies the bytes out instead of casting the pointer, so the access breaks no alignment or
   aliasing rule. The value is in the machine's own byte order. */
static int32_t get32(const CardRecord* r, uint32_t at) {
    int32_t v;
    memcpy(&v, r->bytes + at, sizeof v);
    return v;
}

static void put32(CardRecord* r, uint32_t at, int32_t v) {
    memcpy(r->bytes + at, &v, sizeof v);
}

static int16_t get16(const CardRecord* r, uint32_t at) {
    int16_t v;
    memcpy(&v, r->bytes + at, sizeof v);
    return v;
}

static void put16(CardRecord* r, uint32_t at, int16_t v) {
    memcpy(r->bytes + at, &v, sizeof v);
}

static uint32_t channel_at(uint32_t group, int channel) {
    return group + GROUP_CHANNELS + (uint32_t)channel * CHANNEL_SIZE;
}

static uint32_t fader_at(uint32_t channel, int fader) {
    return channel + CHANNEL_FADERS + (uint32_t)fader * FADER_SIZE;
}

/* Clamps a count to 0..8 so that loops over it stay inside the record's arrays: -2 gives 0, 9
   gives 8. */
static int used_slots(int32_t count) {
    return count < 0 ? 0 : count > SLOTS ? SLOTS : (int)count;
}

/* A fader count of -1 stands for one fader; other counts are clamped like channel counts, so -2
   gives none. */
static int used_faders(int16_t count) {
    return count == -1 ? 1 : used_slots(count);
}

enum CardAnswer card_check_request(uint32_t code, uint32_t inLength, uint32_t outLength) {
    if (code != CARD_READ_CODE && code != CARD_WRITE_CODE)
        return CARD_ANSWER_INVALID_FUNCTION;
    /* Tested before the exact size so that the two errors stay distinct: one byte short is "too
       small", one byte over is "invalid parameter". */
    if (outLength < CARD_RECORD_SIZE)
        return CARD_ANSWER_BUFFER_TOO_SMALL;
    if (outLength != CARD_RECORD_SIZE)
        return CARD_ANSWER_INVALID_PARAMETER;
    /* A write may come with an empty input buffer or a whole record, nothing between. The input
       length of a read is not looked at. */
    if (code == CARD_WRITE_CODE && inLength != 0 && inLength != CARD_RECORD_SIZE)
        return CARD_ANSWER_INVALID_PARAMETER;
    return CARD_ANSWER_SUCCESS;
}

/* Levels, mutes, gangs, selections and the input-monitor bytes are the program's to
 * change; counts, names, ranges, display modes and what is available stay the card's, and
 * a control the card does not have keeps its value. */
void card_take(CardRecord* card, const CardRecord* handed) {
    for (int g = 0; g < 3; ++g) {
        const uint32_t group = kGroups[g];
        /* The count comes from the card, not from the handed record, so a caller cannot widen what
           gets changed. */
        const int channels = used_slots(get32(card, group + GROUP_CHANNEL_COUNT));
        if (channels == 0)
            continue;
        card->bytes[group + GROUP_SELECTED] = handed->bytes[group + GROUP_SELECTED];
        for (int c = 0; c < channels; ++c) {
            const uint32_t channel = channel_at(group, c);
            if (card->bytes[channel + CHANNEL_MUTE_AVAILABLE])
                card->bytes[channel + CHANNEL_MUTE_ON] = handed->bytes[channel + CHANNEL_MUTE_ON];
            /* Taken whether or not the channel has a mute or a level, hence before the level test
               below. */
            card->bytes[channel + CHANNEL_GANG_OFF] = handed->bytes[channel + CHANNEL_GANG_OFF];
            if (!card->bytes[channel + CHANNEL_LEVEL_AVAILABLE])
                continue;
            const int faders = used_faders(get16(card, channel + CHANNEL_FADER_COUNT));
            for (int f = 0; f < faders; ++f) {
                const uint32_t fader = fader_at(channel, f);
                const int16_t low = get16(card, fader);
                const int16_t high = get16(card, fader + 4);
                /* An inverted range has no value to clamp to, so the fader keeps its old one. */
                if (low > high)
                    continue;
                int16_t value = get16(handed, fader + 2);
                /* Out-of-range levels are clamped, not refused: with a range of -100 to 0, a
                   handed 20 is stored as 0. */
                value = value < low ? low : value > high ? high : value;
                put16(card, fader + 2, value);
            }
        }
    }
    if (get32(card, SYNC_COUNT) > 0)
        card->bytes[SYNC_SELECTED] = handed->bytes[SYNC_SELECTED];
    if (card->bytes[INPUT_MONITOR_PRESENT]) {
        card->bytes[INPUT_MONITOR_ASIO] = handed->bytes[INPUT_MONITOR_ASIO];
        card->bytes[INPUT_MONITOR_ON] = handed->bytes[INPUT_MONITOR_ON];
    }
}

/* Counts just past the limit and far past it. */
static void counts_above_limit(CardRecord* r) {
    put32(r, kGroups[0] + GROUP_CHANNEL_COUNT, 9);
    put32(r, kGroups[1] + GROUP_CHANNEL_COUNT, 1000);
    put32(r, kGroups[2] + GROUP_CHANNEL_COUNT, INT32_MAX);
    put32(r, SYNC_COUNT, 9);
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < SLOTS; ++c)
            put16(r, channel_at(kGroups[g], c) + CHANNEL_FADER_COUNT, c % 2 == 0 ? 9 : INT16_MAX);
}

/* Fader counts start at -2 because -1 is a meaningful count, read as one fader by used_faders. */
static void counts_below_limit(CardRecord* r) {
    put32(r, kGroups[0] + GROUP_CHANNEL_COUNT, -2);
    put32(r, kGroups[1] + GROUP_CHANNEL_COUNT, -100);
    put32(r, kGroups[2] + GROUP_CHANNEL_COUNT, INT32_MIN);
    put32(r, SYNC_COUNT, -2);
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < SLOTS; ++c)
            put16(r, channel_at(kGroups[g], c) + CHANNEL_FADER_COUNT, c % 2 == 0 ? -2 : INT16_MIN);
}

/* Space-padded fixed-width fields: the text is there, the NUL is not. */
static void fill_name(CardRecord* r, uint32_t at) {
    uint32_t length = 0;
    while (length < NAME_SIZE && r->bytes[at + length] != 0)
        ++length;
    memset(r->bytes + at + length, ' ', NAME_SIZE - length);
}

static void unterminated_names(CardRecord* r) {
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < SLOTS; ++c)
            fill_name(r, channel_at(kGroups[g], c) + CHANNEL_NAME);
    for (int i = 0; i < SLOTS; ++i)
        fill_name(r, SYNC_NAMES + (uint32_t)i * NAME_SIZE);
}

/* An empty range (min == max) and an inverted one (min > max) in turn. */
static void empty_ranges(CardRecord* r) {
    for (int g = 0; g < 3; ++g)
        for (int c = 0; c < SLOTS; ++c)
            for (int f = 0; f < SLOTS; ++f) {
                const uint32_t fader = fader_at(channel_at(kGroups[g], c), f);
                int16_t low = get16(r, fader);
                int16_t high = get16(r, fader + 4);
                /* Even faders collapse onto their current value, which therefore stays inside the
                   range. */
                if (f % 2 == 0) {
                    const int16_t value = get16(r, fader + 2);
                    put16(r, fader, value);
                    put16(r, fader + 4, value);
                    continue;
                }
                /* Puts the bounds in order first, so that storing them swapped below also leaves
                   an already inverted range inverted. */
                if (low > high) {
                    const int16_t swap = low;
                    low = high;
                    high = swap;
                }
                /* Equal bounds would look the same after swapping, so they are moved one apart: 5
                   and 5 become min 6, max 5. At INT16_MAX the lower bound moves instead, which
                   avoids overflow. */
                if (low == high) {
                    if (high < INT16_MAX)
                        ++high;
                    else
                        --low;
                }
                put16(r, fader, high);
                put16(r, fader + 4, low);
            }
}

static void unknown_display_mode(CardRecord* r) {
    for (int g = 0; g < 3; ++g)
        put32(r, kGroups[g] + GROUP_DISPLAY_MODE, 7);
}

static void invalid_record(CardRecord* r) {
    /* Only positive counts are zeroed; negative ones from counts_below_limit stay, so both faults
       can show in one reply. */
    for (int g = 0; g < 3; ++g)
        if (get32(r, kGroups[g] + GROUP_CHANNEL_COUNT) > 0)
            put32(r, kGroups[g] + GROUP_CHANNEL_COUNT, 0);
    if (get32(r, SYNC_COUNT) > 0)
        put32(r, SYNC_COUNT, 0);
    r->bytes[INPUT_MONITOR_PRESENT] = 0;
}

/* Faults combine, and their order matters where they write the same fields: with both count faults
   set, the counts below the limit replace those above it. */
void card_answer(const CardRecord* card, uint32_t faults, CardRecord* reply) {
    memcpy(reply->bytes, card->bytes, CARD_RECORD_SIZE);
    if (faults & CARD_COUNTS_ABOVE_LIMIT)
        counts_above_limit(reply);
    if (faults & CARD_COUNTS_BELOW_LIMIT)
        counts_below_limit(reply);
    if (faults & CARD_UNTERMINATED_NAMES)
        unterminated_names(reply);
    if (faults & CARD_EMPTY_RANGES)
        empty_ranges(reply);
    if (faults & CARD_UNKNOWN_DISPLAY_MODE)
        unknown_display_mode(reply);
    /* Last, so that it wins over counts above the limit. */
    if (faults & CARD_INVALID_RECORD)
        invalid_record(reply);
}
