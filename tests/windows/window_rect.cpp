// Prints the outer rectangle, frame included, that Windows has for the top-level window with the
// given title: "left top width height". Exit status 1 when there is no such window.
// Usage: window_rect TITLE
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_rect TITLE\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    RECT outer{};
    if (!window || !GetWindowRect(window, &outer)) return 1;
    std::printf("%ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
    return 0;
}
