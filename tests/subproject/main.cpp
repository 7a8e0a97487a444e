// Uses the library from a build that includes uflgen's sources.
#include <uflgen/uflgen.h>

#include <cstdio>

int main() {
    const uflgen::CostMatrix g = uflgen::MakeInstance(uflgen::ParseCode("$14C"));
    const bool ok = uflgen::RenderInstanceText(g).size() == 16064 && g(36, 1) == 3;
    std::printf("subproject: %s\n", ok ? "code 332 as expected" : "unexpected instance");
    return ok ? 0 : 1;
}
