// Our LZW decoder beside the system's: Debian's ncompress decompressing the same 1 MiB
// corpus, compressed by it with the same 12-bit dictionary. Both run in turn in every
// iteration, so a machine that speeds up or slows down moves both; what is compared is the
// ratio of their throughputs. uncompress runs as a process of its own: its start-up is
// measured on a stream of no data and taken off, so its figure is the decoding alone.
#include "MixedCorpus.h"

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs `compress` with the arguments, its standard input and output on the given files.
// False when it cannot be started or reports an error; its status 2 only says that the
// output came out larger than the input, which for an empty file it always does.
bool runCompress(const std::vector<std::string>& arguments, const char* input, const char* output) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    std::string program = "compress";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, "compress", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

// The corpus and an empty file, each compressed by ncompress, in a folder of their own.
struct CompressedFiles {
    std::string folder;
    std::string corpus;
    std::string empty;
    bool ready = false;

    CompressedFiles() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmar-lzw-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        folder = pattern;
        const std::string plain = folder + "/corpus", nothing = folder + "/empty";
        corpus = plain + ".Z";
        empty = nothing + ".Z";
        ready = writeFile(plain, mixedCorpusBytes()) && writeFile(nothing, {}) &&
                runCompress({"-c", "-b12"}, plain.c_str(), corpus.c_str()) &&
                runCompress({"-c", "-b12"}, nothing.c_str(), empty.c_str());
        std::remove(plain.c_str());
        std::remove(nothing.c_str());
    }
    ~CompressedFiles() {
        std::remove(corpus.c_str());
        std::remove(empty.c_str());
        rmdir(folder.c_str());
    }
};

template <class Work>
double secondsOf(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long long fileSize(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? static_cast<long long>(s.st_size) : 0;
}

void BM_LzwDecompressBesideUncompress(benchmark::State& state) {
    CompressedFiles files;
    if (!files.ready) {
        state.SkipWithError("compress (Debian's ncompress) is not installed or failed");
        return;
    }
    TRByteBuffer corpus = mixedCorpus();
    TRByteBuffer ours;
    TRLzwCodec codec;
    codec.compress(corpus, ours);
    TRByteBuffer out;

    bool ok = true;
    const auto uncompress = [&ok](const std::string& file) {
        ok = runCompress({"-d", "-c"}, file.c_str(), "/dev/null") && ok;
    };
    double oursTotal = 0, theirsTotal = 0, startUpTotal = 0;
    for (auto _ : state) {
        const double mine = secondsOf([&] { codec.decompress(ours, out); });
        const double theirs = secondsOf([&] { uncompress(files.corpus); });
        const double startUp = secondsOf([&] { uncompress(files.empty); });
        state.SetIterationTime(mine);
        oursTotal += mine;
        theirsTotal += theirs;
        startUpTotal += startUp;
    }
    if (!ok || out.size() != kCorpusSize) {
        state.SkipWithError("a decompression failed");
        return;
    }
    const double n = double(state.iterations());
    const double oursRate = kCorpusSize / (oursTotal / n);
    const double theirsRate = kCorpusSize / ((theirsTotal - startUpTotal) / n);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCorpusSize);
    state.counters["ours_MiB/s"] = oursRate / (1 << 20);
    state.counters["uncompress_MiB/s"] = theirsRate / (1 << 20);
    state.counters["uncompress_process_ms"] = theirsTotal / n * 1e3;
    state.counters["uncompress_startup_ms"] = startUpTotal / n * 1e3;
    state.counters["ours/uncompress"] = oursRate / theirsRate;
    state.counters["ours_in_bytes"] = double(ours.size());
    state.counters["uncompress_in_bytes"] = double(fileSize(files.corpus));
}
BENCHMARK(BM_LzwDecompressBesideUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
