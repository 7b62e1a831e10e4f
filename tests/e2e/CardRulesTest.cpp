// The virtual card's driver under Wine states the record and the card's rules on its own
// (card-driver/CardRecord.c, plain C built into the kernel driver); the simulated desktop's
// card (card/) is the other statement. Both must give the same answers to the same requests.
#include "card-driver/CardRecord.h"
#include "card/VirtualCard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// The tests copy and compare records across the two sides by size, so a difference in size has to
// stop the build.
static_assert(CARD_RECORD_SIZE == sizeof(MixerState), "one record size");
static_assert(CARD_READ_CODE == VirtualCard::kReadState, "one read code");
static_assert(CARD_WRITE_CODE == VirtualCard::kWriteState, "one write code");

// The driver's fault bits, in the order of the simulated card's faults.
constexpr uint32_t kFaultBits[] = {
    CARD_REFUSE_OPEN,        CARD_FAIL_READ,          CARD_FAIL_WRITE,
    CARD_INVALID_RECORD,     CARD_COUNTS_ABOVE_LIMIT, CARD_COUNTS_BELOW_LIMIT,
    CARD_UNTERMINATED_NAMES, CARD_EMPTY_RANGES,       CARD_UNKNOWN_DISPLAY_MODE};
// Compares only the lengths. The order is not checked here, so a fault inserted into
// kAllCardFaults needs its bit at the same position above.
static_assert(std::size(kFaultBits) == kAllCardFaults.size(), "every fault has a bit");

CardRecord bytesOf(const MixerState& state) {
    CardRecord record;
    std::memcpy(record.bytes, &state, sizeof state);
    return record;
}

// A record a test can meet: a preset, with some of its bytes replaced at random, so that
// counts, availability flags and ranges take odd values too.
MixerState someRecord(std::mt19937& random) {
    MixerState state = presetState(kAllCardPresets[random() % kAllCardPresets.size()]);
    auto* bytes = reinterpret_cast<unsigned char*>(&state);
    // From 0 to 63 replacements, so some records stay pure presets. A position can be drawn twice.
    const int changes = static_cast<int>(random() % 64);
    for (int i = 0; i < changes; ++i)
        bytes[random() % sizeof state] = static_cast<unsigned char>(random());
    return state;
}

TEST(CardRules, WritesAndReadsAnswerAsTheSimulatedCard) {
    // The fixed seed gives the same sequence on every run, so the round number in a failure is
    // enough to find the case again.
    std::mt19937 random(20261231);
    for (int round = 0; round < 4000; ++round) {
        const MixerState start = someRecord(random);
        const MixerState handed = someRecord(random);
        uint32_t faults = 0;
        VirtualCard card(start);
        // Each fault is drawn on its own with a chance of one in four, so a round can combine
        // several. The simulated card and the bit mask must receive the same set.
        for (size_t f = 0; f < kAllCardFaults.size(); ++f)
            if (random() % 4 == 0) {
                card.setFault(kAllCardFaults[f]);
                faults |= kFaultBits[f];
            }
        const bool write = random() % 2 == 0;

        // The request uses this buffer both for the handed record and for the answer, so the
        // driver's side works from handed, which stays unchanged.
        MixerState out = handed;
        uint32_t returned = 0;
        const CardStatus status = card.request(write ? CARD_WRITE_CODE : CARD_READ_CODE, nullptr, 0,
                                               &out, sizeof out, &returned);

        CardRecord driver = bytesOf(start);
        const CardRecord given = bytesOf(handed);
        // Only the fault that matches the request makes it fail: with CARD_FAIL_READ set, a write
        // still succeeds. CARD_REFUSE_OPEN has no effect here, because the card is asked directly
        // without being opened.
        const bool fails = (faults & (write ? CARD_FAIL_WRITE : CARD_FAIL_READ)) != 0;
        // A failed write must leave the stored record alone, so the driver's copy stays at start
        // for the comparison below.
        if (write && !fails)
            card_take(&driver, &given);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(status, fails ? CardStatus::DeviceFailure : CardStatus::Success);
        ASSERT_EQ(0, std::memcmp(driver.bytes, &card.state(), sizeof(MixerState)))
            << "the card keeps something else";
        if (fails)
            continue;
        CardRecord reply;
        // The faults go into the answer but not into card_take: they alter what is reported, while
        // the record the card keeps was compared without them above.
        card_answer(&driver, faults, &reply);
        ASSERT_EQ(0, std::memcmp(reply.bytes, &out, sizeof out)) << "the answer differs";
    }
}

TEST(CardRules, RequestsRefusedAsByTheSimulatedCard) {
    struct Case {
        uint32_t code;
        uint32_t in;
        uint32_t out;
    };
    const uint32_t size = CARD_RECORD_SIZE;
    const Case cases[] = {
        {CARD_READ_CODE, 0, size},      {CARD_WRITE_CODE, 0, size},
        {CARD_WRITE_CODE, size, size},  {CARD_WRITE_CODE, 1, size},
        {CARD_READ_CODE, 0, size - 1},  {CARD_READ_CODE, 0, size + 1},
        {CARD_WRITE_CODE, 0, 0},        {CARD_READ_CODE + 4, 0, size},
        {CARD_WRITE_CODE - 4, 0, size}, {0x220060, 0, size},
        {CARD_READ_CODE | 1, 0, size},  {CARD_WRITE_CODE, size + 1, size},
    };
    // The driver's answer serves as an index into statuses, so both arrays must follow the numeric
    // order of CardAnswer. The last check in the loop verifies this for the answers that occur:
    // CARD_ANSWER_BUFFER_TOO_SMALL, for instance, has to equal 2.
    const CardAnswer answers[] = {CARD_ANSWER_SUCCESS, CARD_ANSWER_INVALID_FUNCTION,
                                  CARD_ANSWER_BUFFER_TOO_SMALL, CARD_ANSWER_INVALID_PARAMETER,
                                  CARD_ANSWER_DEVICE_FAILURE};
    const CardStatus statuses[] = {CardStatus::Success, CardStatus::InvalidFunction,
                                   CardStatus::BufferTooSmall, CardStatus::InvalidParameter,
                                   CardStatus::DeviceFailure};
    for (const Case& c : cases) {
        VirtualCard card(CardPreset::Typical);
        // The output has room for two records, so the case that claims size + 1 bytes still
        // describes memory that exists.
        static MixerState in, out[2];
        in = presetState(CardPreset::Typical);
        const CardStatus status =
            card.request(c.code, c.in ? &in : nullptr, c.in, out, c.out, nullptr);
        const CardAnswer answer = card_check_request(c.code, c.in, c.out);
        EXPECT_EQ(statuses[answer], status)
            << std::hex << "code 0x" << c.code << std::dec << ", in " << c.in << ", out " << c.out;
        EXPECT_EQ(answers[answer], answer);
    }
}

} // namespace
