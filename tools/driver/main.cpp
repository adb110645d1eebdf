/*
 * Prints a fixed notice and exits with failure status 1.
 */
#include <cstdio>
int main() { std::puts("vivez-driver: not built yet"); return 1; }
