// velmar-card-record: the record files of the virtual card under Wine, made by the same
// presets the simulated desktop's card starts with.
//   velmar-card-record PRESET FILE    writes the preset's 3540-byte record to FILE
#include "card/RecordFile.h"
#include "card/VirtualCard.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3 || !cardPresetNamed(argv[1])) {
        std::cerr << "usage: velmar-card-record PRESET FILE\n  presets:";
        for (CardPreset preset : kAllCardPresets)
            std::cerr << ' ' << cardPresetName(preset);
        std::cerr << '\n';
        return 2;
    }
    const MixerState state = presetState(*cardPresetNamed(argv[1]));
    return saveRecordFile(state, argv[2]) ? 0 : 1;
}
