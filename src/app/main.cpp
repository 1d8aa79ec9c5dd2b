#include <malloc.h>

#include "app/Cli.h"

int main(int argc, char** argv) {
  // glibc raises its mmap threshold each time a large block is freed (the
  // decoded images, the font, the driver's texture and program storage are),
  // and from then on keeps blocks of that size in the heap, where freed ones
  // stay resident between live ones. Fixed at its usual value, large blocks
  // are always mapped and returned whole when freed: the window's peak memory
  // is about 7 MB lower.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Fixing that threshold also fixes the heap's trim threshold at 128 KiB:
  // every frame the heap's top then grew and was handed back again, some
  // 250 fresh pages a frame faulted in and zeroed (a millisecond of the
  // frame on two cores). A few MB kept at the top are reused frame after frame.
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
  return cosmoMain(argc, argv);
}
