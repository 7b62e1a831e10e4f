/* The Velmar card's mixer-state record as the card itself keeps it: 3540 bytes, read and
 * changed here by byte offset alone. This is the test card's own statement of the layout
 * and of the rules the card answers by, written without the control panel's headers, so
 * that a mistake on the panel's side of the agreement shows as a difference.
 *
 * Plain freestanding C (fixed-width integers and memcpy/memset only): the same file is
 * built into the kernel driver and into the host tests that hold it to the simulated
 * desktop's card. */
#ifndef VELMAR_CARD_RECORD_H
#define VELMAR_CARD_RECORD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CARD_RECORD_SIZE = 3540,
    /* CTL_CODE(FILE_DEVICE_UNKNOWN, function, METHOD_BUFFERED, FILE_ANY_ACCESS) */
    CARD_READ_CODE = (0x22 << 16) | (0x1A << 2),  /* 0x220068 */
    CARD_WRITE_CODE = (0x22 << 16) | (0x19 << 2), /* 0x220064 */
};

/* Faults a test switches on, one bit each. */
enum CardFaultBit {
    CARD_REFUSE_OPEN = 1u << 0,
    CARD_FAIL_READ = 1u << 1,
    CARD_FAIL_WRITE = 1u << 2,
    CARD_INVALID_RECORD = 1u << 3,
    CARD_COUNTS_ABOVE_LIMIT = 1u << 4,
    CARD_COUNTS_BELOW_LIMIT = 1u << 5,
    CARD_UNTERMINATED_NAMES = 1u << 6,
    CARD_EMPTY_RANGES = 1u << 7,
    CARD_UNKNOWN_DISPLAY_MODE = 1u << 8,
};

enum CardAnswer {
    CARD_ANSWER_SUCCESS,
    CARD_ANSWER_INVALID_FUNCTION,
    CARD_ANSWER_BUFFER_TOO_SMALL,
    CARD_ANSWER_INVALID_PARAMETER,
    CARD_ANSWER_DEVICE_FAILURE,
};

typedef struct CardRecord {
    unsigned char bytes[CARD_RECORD_SIZE];
} CardRecord;

/* What a request asks for, checked before anything is read: a known code, an output
 * buffer of exactly one record, and for the write request the record either in the input
 * buffer (inLength one record) or in the output buffer (inLength 0). */
enum CardAnswer card_check_request(uint32_t code, uint32_t inLength, uint32_t outLength);

/* Takes from a written record what a program may change. */
void card_take(CardRecord* card, const CardRecord* handed);

/* The card's record with the answer faults of faults applied. */
void card_answer(const CardRecord* card, uint32_t faults, CardRecord* reply);

#ifdef __cplusplus
}
#endif

#endif
