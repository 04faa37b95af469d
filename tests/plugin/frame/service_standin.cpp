// Stands in for the welding service in launch tests. FRAME_STANDIN_MODE=lines
// alternates lines on standard output and error, then ends; any other mode
// waits for a signal.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main() {
    const char* mode = std::getenv("FRAME_STANDIN_MODE");
    if (mode && std::strcmp(mode, "lines") == 0) {
        for (int i = 0; i < 50; ++i) {
            std::printf("out %d\n", i);
            std::fflush(stdout);
            std::fprintf(stderr, "err %d\n", i);
        }
        return 0;
    }
    for (;;) ::pause();
}
