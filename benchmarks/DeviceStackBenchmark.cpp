// The cost of reaching a virtual card the way the panel does: one control
// request, and one full enumeration of two cards with the two-step detail
// query.
#include "device/DriverContract.h"
#include "platform/host/HostDesktop.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const GUID kCardInterface = driver::kCardInterface.as<GUID>();

// Runs one request code against a single card. The card is plugged and the handle opened before
// the loop, so the timed part is the DeviceIoControl call alone.
void controlRequest(benchmark::State& state, DWORD code) {
    host::reset();
    DWORD devnode = host::plugCard(CardPreset::Typical);
    VirtualCard* card = host::card(devnode);
    std::string control = host::interfacePath(devnode) + driver::kControlSuffix;
    HANDLE handle =
        CreateFileA(control.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // Both codes pass this record as the output buffer, with no input buffer. Filled from the
    // card's own state, it gives a write the values the card already held.
    MixerState record = card->state();
    DWORD returned = 0;
    size_t sinceClear = 0;
    for (auto _ : state) {
        BOOL ok =
            DeviceIoControl(handle, code, nullptr, 0, &record, sizeof record, &returned, nullptr);
        benchmark::DoNotOptimize(ok);
        // The card keeps a log entry per request; keep it from growing without
        // bound.
        if (++sinceClear == 4096) {
            // This runs inside the timed loop, so its cost is spread over 4096 requests.
            card->clearRequests();
            sinceClear = 0;
        }
    }
    CloseHandle(handle);
    host::reset();
}

void BM_ReadRequest(benchmark::State& state) {
    controlRequest(state, driver::kReadStateCode);
}
BENCHMARK(BM_ReadRequest);

void BM_WriteRequest(benchmark::State& state) {
    controlRequest(state, driver::kWriteStateCode);
}
BENCHMARK(BM_WriteRequest);

void BM_EnumerateTwoCards(benchmark::State& state) {
    host::reset();
    host::plugCard(CardPreset::Typical);
    host::plugCard(CardPreset::Largest);
    // Kept across passes so that its capacity is reused and resize stops allocating after the
    // first pass.
    std::vector<unsigned char> buffer;
    for (auto _ : state) {
        HDEVINFO set = SetupDiGetClassDevsA(&kCardInterface, nullptr, nullptr,
                                            DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        // Ends at the first index without an interface: with two cards, 0 and 1 succeed and 2
        // fails.
        for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kCardInterface, i, &data);
             ++i) {
            DWORD size = 0;
            // Without a buffer this call fails by design, but it stores the needed byte count in
            // size.
            SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr);
            buffer.resize(size);
            auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
            // The fixed structure's size, not the buffer's; the API checks it, and the full length
            // goes in as size.
            detail->cbSize = sizeof *detail;
            SP_DEVINFO_DATA device{};
            device.cbSize = sizeof device;
            benchmark::DoNotOptimize(
                SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, &device));
        }
        // Each pass builds its own set, which would leak if not destroyed here.
        SetupDiDestroyDeviceInfoList(set);
    }
    host::reset();
}
BENCHMARK(BM_EnumerateTwoCards);

} // namespace
