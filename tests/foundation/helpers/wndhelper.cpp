// Writes this program's own path to the file named by the last argument.
#include <windows.h>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    FILE* f = fopen(argv[argc - 1], "w");
    if (!f) return 3;
    fputs(self, f);
    fclose(f);
    return 0;
}
