#include <cstdio>
int main() { std::puts("vivez-demo: not built yet"); return 1; }
