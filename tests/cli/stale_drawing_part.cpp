// A drawing part of another interface, as an older build would leave beside the program: it
// exports an entry point of another name, which scopra-cli must not call.
extern "C" __attribute__((visibility("default"))) int scopra_cli_draw_v0(const char*, int,
                                                                         const char* const*) {
    return 0;
}
