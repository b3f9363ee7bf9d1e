#include "app/Startup.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Large buffers (the skin module read for a switch, decoded sheets) go back to the system
    // when freed; without a fixed threshold the allocator would keep them in its heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return RunSorabi(argc, argv);
}
