// Generates instances in parallel with the installed library, from codes typed the way users type
// them, checks what every user relies on, and solves one code with the installed solver.
#include <uflgen/solution.h>
#include <uflgen/uflgen.h>

#include <cstdio>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// The window program's one matrix is its own business: neither its header nor its argument-less
// forms reach a library user.
#if __has_include(<uflgen/program_matrix.h>) || __has_include(<uflgen/output_file.h>)
#error "internal headers are installed"
#endif
template <class T, class = void>
struct HasProgramWideForm : std::false_type {};
template <class T>
struct HasProgramWideForm<T, std::void_t<decltype(uflgen::GenerateInstance(std::declval<T>()))>> : std::true_type {};
static_assert(!HasProgramWideForm<std::int32_t>::value, "GenerateInstance(code) is visible");
static_assert(__cplusplus < 202002L, "this consumer is meant to be built as C++17");

int main() {
    uflgen::CodeList codes;
    codes.Add("$14C");       // 332
    codes.Add(" 330..331");  // leading blanks, as the window accepts them
    if (codes.Count() != 3 || codes.At(0) != uflgen::ParseCode("0x14c") || codes.At(2) != 331) {
        std::fprintf(stderr, "unexpected code list\n");
        return 1;
    }
    try {
        codes.Add("1..");
        std::fprintf(stderr, "a bad range was accepted\n");
        return 1;
    } catch (const uflgen::EConvertError& e) {
        std::printf("consumer: refused as expected: %s\n", uflgen::MessageWithPeriod(e.Message()).c_str());
    }

    std::vector<std::string> texts(4);
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        threads.emplace_back([k, &codes, &texts] {
            uflgen::CostMatrix g;  // one matrix per thread: the reentrant form
            uflgen::GenerateInstance(codes.At(0), g);
            const uflgen::LinkTable links(g);
            if (links.Total() != 1000 || links.Client(1)[0].facility != 36) return;
            // The stream's way, without a matrix, gives the same bytes.
            uflgen::LinkTable drawn;
            uflgen::GenerateInstance(codes.At(0), drawn);
            if (uflgen::RenderInstanceText(drawn) != uflgen::RenderInstanceText(g)) return;
            texts[k] = uflgen::RenderInstanceText(g);
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& text : texts) {
        if (text != texts[0] || text.size() != 16064 || text.compare(62, 16, "   36    1   3\r\n") != 0) {
            std::fprintf(stderr, "unexpected instance text\n");
            return 1;
        }
    }
    std::printf("consumer %s: code 332 gives %zu bytes, first line \"%s\"\n", uflgen::kVersion, texts[0].size(),
                texts[0].substr(62, 14).c_str());

    // Code 8's optimum is 33185 with 11 facilities open (docs/optima.csv), found in a fraction of a
    // second; the cost of those facilities, computed on its own, is the same.
    const uflgen::CostMatrix g8 = uflgen::MakeInstance(8);
    const uflgen::Solution solution = uflgen::SolveInstance(g8);
    const std::vector<int> expected = {3, 8, 11, 12, 16, 22, 51, 66, 71, 81, 96};
    if (solution.status != uflgen::Solution::Status::Optimal || solution.value != 33185 ||
        solution.openFacilities != expected || uflgen::SolutionCost(g8, solution.openFacilities) != 33185) {
        std::fprintf(stderr, "unexpected solution of code 8: value %lld, %zu open\n",
                     static_cast<long long>(solution.value), solution.openFacilities.size());
        return 1;
    }
    std::printf("consumer: code 8 solved, optimum %lld\n", static_cast<long long>(solution.value));
    return 0;
}
