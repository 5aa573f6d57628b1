#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Runs a fuzz target over files and folders of inputs without libFuzzer, in any build: the
// committed corpus becomes a regression test, and an optimised build gives each input's time
// without the fuzzer's instrumentation (VQ_FUZZ_SLOW_MS then applies at the program's real speed).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(entry.path());
                }
            }
        } else {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    double slowestMs = 0;
    fs::path slowest;
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        if (elapsed.count() >= slowestMs) {
            slowestMs = elapsed.count();
            slowest = input;
        }
    }
    std::printf("%zu inputs; slowest %.2f ms (%s)\n", inputs.size(), slowestMs,
                slowest.filename().string().c_str());
    return inputs.empty() ? 1 : 0;
}
