// What the program and the card's driver agree on beside the record itself: the device
// interface class the driver registers, the control path opened under an interface, and
// the control codes of its two requests. Both requests carry the whole record
// (device/MixerState.h) in the output buffer, METHOD_BUFFERED; the read request fills it,
// the write request hands it over and gets the driver's answer back in it. Free of the
// window system, so that the virtual card and the simulated device stack take the values
// from here instead of stating them again.
#pragma once

#include <cstdint>

namespace driver {

// CTL_CODE, spelt out so that this header needs no Windows header.
constexpr uint32_t controlCode(uint32_t deviceType, uint32_t function, uint32_t method,
                               uint32_t access) {
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

constexpr uint32_t kUnknownDeviceType = 0x22; // FILE_DEVICE_UNKNOWN
constexpr uint32_t kBufferedMethod = 0;       // METHOD_BUFFERED
constexpr uint32_t kAnyAccess = 0;            // FILE_ANY_ACCESS

constexpr uint32_t kReadStateCode =
    controlCode(kUnknownDeviceType, 0x1A, kBufferedMethod, kAnyAccess);
constexpr uint32_t kWriteStateCode =
    controlCode(kUnknownDeviceType, 0x19, kBufferedMethod, kAnyAccess);
static_assert(kReadStateCode == 0x220068 && kWriteStateCode == 0x220064, "the driver's codes");

// A GUID's fields, in the order and widths of the Win32 structure.
struct InterfaceClass {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    template <typename Guid>
    constexpr Guid as() const {
        return Guid{
            data1,
            data2,
            data3,
            {data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]}};
    }
};

// What the program opens of an interface: the interface path as the setup API reports it,
// followed by this.
constexpr char kControlSuffix[] = "\\CONTROL";

// {1DF47772-8554-4EC0-9C05-C6366377ACF9}
constexpr InterfaceClass kCardInterface = {
    0x1DF47772, 0x8554, 0x4EC0, {0x9C, 0x05, 0xC6, 0x36, 0x63, 0x77, 0xAC, 0xF9}};

} // namespace driver
