// The entry of a floor's link check (cmake/Layers.cmake): the program is only
// linked, never run.
int main() { return 0; }
