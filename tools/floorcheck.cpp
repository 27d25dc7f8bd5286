// Links one library whole with only the libraries below it (see cmake/floors.txt):
// the program does nothing; building it is the check.
int main() { return 0; }
