// The yardstick of the tool's stream: the mask generator's texts of codes FIRST..LAST written to
// standard output in blocks of 16 instances, as `uflgen-cli -j 1 FIRST..LAST` writes them.
//     mask_stream 0 99999 > /dev/null
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "mask_generator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mask_stream FIRST LAST\n");
        return 2;
    }
    const long long first = std::atoll(argv[1]);
    const long long last = std::atoll(argv[2]);
    constexpr long long kBlock = 16;
    const std::unique_ptr<char[]> buffer(new char[kBlock * bench::kMaskTextSize]);
    for (long long code = first; code <= last;) {
        std::size_t used = 0;
        for (long long k = 0; k < kBlock && code <= last; ++k, ++code) {
            used += bench::MaskInstanceText(static_cast<std::int32_t>(code), buffer.get() + used);
        }
        if (std::fwrite(buffer.get(), 1, used, stdout) != used) return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
