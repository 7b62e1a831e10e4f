// Small .bmp files for the image loader, and a reader for the 24-bit files that the
// program's assets are, written here from the file format and not through GDI so that a
// test compares GDI's result with an independent reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

// Pixels as 0x00RRGGBB, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}

inline void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

// A BI_RGB .bmp of 24 or 32 bits, bottom-up unless topDown.
inline std::string bmpFile(const Image& image, int bits, bool topDown = false) {
    const uint32_t rowBytes = ((image.width * bits / 8) + 3) & ~3u;
    std::string pixels;
    for (int row = 0; row < image.height; ++row) {
        const int y = topDown ? row : image.height - 1 - row;
        std::string line;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.at(x, y);
            line.push_back(static_cast<char>(p));
            line.push_back(static_cast<char>(p >> 8));
            line.push_back(static_cast<char>(p >> 16));
            if (bits == 32)
                line.push_back(0);
        }
        line.resize(rowBytes, '\0');
        pixels += line;
    }
    std::string file = "BM";
    put32(file, 14 + 40 + static_cast<uint32_t>(pixels.size()));
    put32(file, 0);
    put32(file, 14 + 40);
    put32(file, 40);
    put32(file, static_cast<uint32_t>(image.width));
    put32(file, static_cast<uint32_t>(topDown ? -image.height : image.height));
    put16(file, 1);
    put16(file, static_cast<uint32_t>(bits));
    put32(file, 0); // BI_RGB
    put32(file, static_cast<uint32_t>(pixels.size()));
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 0);
    put32(file, 0);
    return file + pixels;
}

// Reads a bottom-up 24-bit BI_RGB file; false for anything else.
inline bool readBmp24(const std::string& file, Image& image) {
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0 || get32(file, 14) != 40)
        return false;
    const auto width = static_cast<int32_t>(get32(file, 18));
    const auto height = static_cast<int32_t>(get32(file, 22));
    const uint32_t bitsAndPlanes = get32(file, 26);
    if (width <= 0 || height <= 0 || bitsAndPlanes != (24u << 16 | 1u) || get32(file, 30) != 0)
        return false;
    const size_t offset = get32(file, 10);
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (file.size() < offset + rowBytes * height)
        return false;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t p = row + 3 * static_cast<size_t>(x);
            image.pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint32_t>(static_cast<uint8_t>(file[p])) |
                static_cast<uint32_t>(static_cast<uint8_t>(file[p + 1])) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(file[p + 2])) << 16;
        }
    }
    return true;
}

} // namespace fixture
