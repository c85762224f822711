/* A program and a library that carry nothing but their version section. */
int scopra_version_probe(void) {
    return 0;
}

#ifndef SCOPRA_PROBE_LIBRARY
int main(void) {
    return scopra_version_probe();
}
#endif
