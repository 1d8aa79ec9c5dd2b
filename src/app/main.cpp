#include "app/Cli.h"

int main(int argc, char** argv) { return cosmoMain(argc, argv); }
