// Generates instances in parallel with the installed library and checks what every user relies on.
#include <uflgen/uflgen.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main() {
    std::vector<std::string> texts(4);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([k, &texts] {
            uflgen::CostMatrix g;  // one matrix per thread: the reentrant form
            uflgen::GenerateInstance(332, g);
            texts[static_cast<std::size_t>(k)] = uflgen::RenderInstanceText(g);
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& text : texts) {
        if (text != texts[0] || text.size() != 16064 || text.compare(62, 16, "   36    1   3\r\n") != 0) {
            std::fprintf(stderr, "unexpected instance text\n");
            return 1;
        }
    }
    std::printf("consumer: code 332 gives %zu bytes, first line \"%s\"\n", texts[0].size(),
                texts[0].substr(62, 14).c_str());
    return 0;
}
