// qsort for the wasm build: a stable merge sort, as glibc's qsort is for the
// arrays we sort (glibc 2.36 merges whenever the copy fits in memory).
// wasi-libc's qsort (musl's smoothsort) orders equal elements differently,
// and Recast/Detour sort with ties (contour holes, diagonals, the bounding
// volume tree), so the same geometry gave a different navigation mesh.
#include <stdlib.h>
#include <string.h>

typedef int (*Compare)(const void*, const void*);

// Stable in place, for when no scratch memory can be had.
static void InsertionSort(char* base, size_t count, size_t size, Compare compare, char* held) {
    for (size_t i = 1; i < count; ++i) {
        size_t j = i;
        memcpy(held, base + i * size, size);
        while (j > 0 && compare(base + (j - 1) * size, held) > 0) {
            --j;
        }
        if (j != i) {
            memmove(base + (j + 1) * size, base + j * size, (i - j) * size);
            memcpy(base + j * size, held, size);
        }
    }
}

static void Merge(const char* from, char* to, size_t begin, size_t middle, size_t end, size_t size,
                  Compare compare) {
    size_t left = begin, right = middle, out = begin;
    while (left < middle && right < end) {
        // Ties take the left run first: that keeps the sort stable.
        if (compare(from + right * size, from + left * size) < 0) {
            memcpy(to + out++ * size, from + right++ * size, size);
        } else {
            memcpy(to + out++ * size, from + left++ * size, size);
        }
    }
    memcpy(to + out * size, from + left * size, (middle - left) * size);
    out += middle - left;
    memcpy(to + out * size, from + right * size, (end - right) * size);
}

void qsort(void* base, size_t count, size_t size, Compare compare) {
    if (count < 2 || size == 0) {
        return;
    }
    char* scratch = malloc(count * size);
    if (scratch == NULL) {
        char held[256];
        char* one = size <= sizeof held ? held : malloc(size);
        if (one != NULL) {
            InsertionSort(base, count, size, compare, one);
            if (one != held) {
                free(one);
            }
        }
        return;
    }
    // Runs of 1, 2, 4... merged back and forth between the array and the scratch.
    char* from = base;
    char* to = scratch;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t begin = 0; begin < count; begin += 2 * width) {
            const size_t middle = begin + width < count ? begin + width : count;
            const size_t end = begin + 2 * width < count ? begin + 2 * width : count;
            Merge(from, to, begin, middle, end, size, compare);
        }
        char* swap = from;
        from = to;
        to = swap;
    }
    if (from != base) {
        memcpy(base, from, count * size);
    }
    free(scratch);
}
