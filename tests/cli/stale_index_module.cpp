// A PostgreSQL index module of another interface, as an older build would leave beside the
// program: it exports an entry point of another name, which scopra-cli must not call.
extern "C" __attribute__((visibility("default"))) void* scopra_index_postgres_v0(const void*, int) {
    return nullptr;
}
