// Runs a fuzz target on inputs kept in the repository, without libFuzzer, so that the
// plain and sanitizer builds try again on every test run what a fuzzer once found.
// Each argument is an input file or a folder of them; a folder that does not exist
// holds none, so a target without findings needs no empty folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &place)
{
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_regular_file(place)) {
        inputs.push_back(place);
    } else if (std::filesystem::is_directory(place)) {
        for (const auto &entry : std::filesystem::directory_iterator(place)) {
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
    }
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::filesystem::path &input : inputsOf(argv[i])) {
            // Named before it runs: a crash or a hang then shows which input it was.
            std::cout << input.string() << std::endl;
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // A wrong folder must not pass as a run that found nothing wrong.
    if (replayed == 0) {
        std::cerr << "no inputs found" << std::endl;
        return 1;
    }
    std::cout << replayed << " inputs replayed" << std::endl;
    return 0;
}
