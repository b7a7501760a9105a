// Once a line comes on stdin, writes "ANTES", calls FuncaoVigiada and writes
// "DEPOIS". The test of TParadaNaFuncao stops it in that function and kills it
// there.
#include <cstdio>
#include <iostream>
#include <string>

// Out of line, so that there is a function for gdb to stop in.
__attribute__((noinline)) void FuncaoVigiada()
{
    asm volatile("");
}

int main()
{
    std::string linha;
    if (!std::getline(std::cin, linha))
        return 2;
    std::puts("ANTES");
    std::fflush(stdout);
    FuncaoVigiada();
    std::puts("DEPOIS");
    return 0;
}
