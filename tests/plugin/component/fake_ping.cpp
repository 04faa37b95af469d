// Stands in for "ping" in tests: records its arguments, answers like a host that replies or not.
// FAKE_PING_LOG: file that receives the arguments, one line per call.
// FAKE_PING_REPLY: "ttl" prints a reply line with "ttl="; anything else prints no reply.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_PING_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            for (int i = 1; i < argc; ++i) std::fprintf(f, i > 1 ? " %s" : "%s", argv[i]);
            std::fprintf(f, "\n");
            std::fclose(f);
        }
    }
    const char* reply = std::getenv("FAKE_PING_REPLY");
    std::printf("PING %s 56(84) bytes of data.\n", argc > 1 ? argv[argc - 1] : "");
    if (reply && std::strcmp(reply, "ttl") == 0)
        std::printf("64 bytes from %s: icmp_seq=1 ttl=64 time=0.04 ms\n", argv[argc - 1]);
    std::printf("1 packets transmitted\n");
    return 0;
}
