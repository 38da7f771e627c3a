#include <cstdio>
int main() { std::puts("tether-rally"); return 0; }
