/*
 * Starts the program through ModuleEntry and returns its result as the exit code.
 */
#include "startup.h"

int main() {
  return ModuleEntry();
}
