// VelmarCtl on the simulated desktop with a virtual card that lives in a file between
// calls, so that the tool can be tried from a Linux shell as it is used on Windows:
//
//   VELMAR_CARD=card.bin velmar-ctl-host show
//   VELMAR_CARD=card.bin velmar-ctl-host set Output "Out 1/2" mute on
//
// The file holds the card's record, 3540 bytes; a missing file starts as the preset named
// by VELMAR_CARD_PRESET (typical unless told). Without VELMAR_CARD no card is plugged.
// With VELMAR_CARD_WRITES=FILE every record a write request handed the card is appended to
// FILE as it arrived, as the virtual card's driver under Wine logs them, so that what the
// tool writes there can be held to what it writes here.
#include "card/VirtualCard.h"
#include "ctl/VelmarCtl.h"
#include "platform/host/HostDesktop.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

bool readCard(const char* path, MixerState& state) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.read(reinterpret_cast<char*>(&state), sizeof state);
    return in.gcount() == sizeof state;
}

} // namespace

int main(int argc, char** argv) {
    const char* path = std::getenv("VELMAR_CARD");
    DWORD devnode = 0;
    if (path) {
        MixerState state{};
        if (!readCard(path, state)) {
            const char* name = std::getenv("VELMAR_CARD_PRESET");
            const std::optional<CardPreset> preset = cardPresetNamed(name ? name : "typical");
            if (!preset) {
                std::cerr << "velmar-ctl-host: no card preset \"" << name << "\"\n";
                return 1;
            }
            state = presetState(*preset);
        }
        devnode = host::plugCard(VirtualCard(state));
    }
    const int code = VelmarCtl::run(argc, argv, std::cout, std::cerr);
    if (path) {
        const VirtualCard& card = *host::card(devnode);
        const MixerState& state = card.state();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&state), sizeof state);
        if (const char* writes = std::getenv("VELMAR_CARD_WRITES")) {
            std::ofstream log(writes, std::ios::binary | std::ios::app);
            for (const CardRequest& request : card.requests())
                if (request.code == VirtualCard::kWriteState &&
                    request.status == CardStatus::Success)
                    log.write(reinterpret_cast<const char*>(&request.handed),
                              sizeof request.handed);
        }
    }
    return code;
}
