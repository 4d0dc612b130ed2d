// The plain C++ program the start-up benchmark measures the commands against: one line out.

#include <iostream>

int main() { std::cout << "idle\n"; }
