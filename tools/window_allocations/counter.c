// Counts the C++ heap allocations of the game's main thread per window frame (a frame ends at
// SDL_GL_SwapWindow) between frames ALLOC_FROM and ALLOC_UNTIL, and where in the game binary
// each comes from (the first two return addresses inside it). Loaded with LD_PRELOAD by
// tools/window_allocations/run.sh, which names the places; the report goes to $ALLOC_REPORT.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#define SLOTS 4096

static __thread int inside; // backtrace() may allocate: not counted
static pthread_t mainThread;
// Frames from `from` up to but not including `until` are measured, so the defaults cover 300 to
// 599.
static long frames, from = 300, until = 600, counted, otherThreads;
// The range of the program's code in memory, and its load address, which is subtracted so that
// reported addresses do not depend on where the program was loaded.
static uintptr_t exeLow, exeHigh, exeBase;
static uintptr_t site[SLOTS][2];
static long siteCount[SLOTS];

static int FindExecutable(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size, (void)data;
    if (exeLow || !info->dlpi_name || info->dlpi_name[0]) return 0; // the program has no name
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)* p = &info->dlpi_phdr[i];
        if (p->p_type != PT_LOAD || !(p->p_flags & PF_X)) continue;
        exeBase = info->dlpi_addr;
        exeLow = exeBase + p->p_vaddr;
        exeHigh = exeLow + p->p_memsz;
    }
    return 0;
}

// Runs while the library is loaded, before main, so the calling thread is the main one.
__attribute__((constructor)) static void Start(void) {
    mainThread = pthread_self();
    dl_iterate_phdr(FindExecutable, NULL);
    if (getenv("ALLOC_FROM")) from = atol(getenv("ALLOC_FROM"));
    if (getenv("ALLOC_UNTIL")) until = atol(getenv("ALLOC_UNTIL"));
}

static void Record(void) {
    if (inside || frames < from || frames >= until) return;
    if (!pthread_equal(pthread_self(), mainThread)) {
        ++otherThreads;
        return;
    }
    // Set before backtrace(), so that an allocation it makes comes back into Record and returns at
    // the first check.
    inside = 1;
    ++counted;
    void* stack[32];
    int n = backtrace(stack, 32);
    uintptr_t at[2] = {0, 0};
    // Entry 0 is Record itself. The hooks and libraries lie outside the program's range and are
    // skipped; with fewer than two hits the rest stays 0.
    for (int i = 1, k = 0; i < n && k < 2; ++i) {
        uintptr_t a = (uintptr_t)stack[i];
        if (a >= exeLow && a < exeHigh) at[k++] = a - exeBase;
    }
    size_t h = (at[0] * 31 + at[1]) % SLOTS;
    // Linear probing from the hash, wrapping at the end: the first slot that is free (count 0) or
    // holds the same pair is taken. When all slots hold other pairs, the allocation is in the
    // total but has no place listed.
    for (int k = 0; k < SLOTS; ++k) {
        size_t j = (h + (size_t)k) % SLOTS;
        if (siteCount[j] && (site[j][0] != at[0] || site[j][1] != at[1])) continue;
        site[j][0] = at[0], site[j][1] = at[1];
        ++siteCount[j];
        break;
    }
    inside = 0;
}

typedef void* (*NewFn)(size_t);
typedef void* (*AlignedNewFn)(size_t, size_t);
typedef void (*SwapFn)(void*);

// The mangled name of operator new(size_t). Being preloaded, this definition is found first, and
// RTLD_NEXT gives the one it stands in front of.
void* _Znwm(size_t n) {
    static NewFn next;
    if (!next) next = (NewFn)dlsym(RTLD_NEXT, "_Znwm");
    Record();
    return next(n);
}
void* _Znam(size_t n) {
    static NewFn next;
    if (!next) next = (NewFn)dlsym(RTLD_NEXT, "_Znam");
    Record();
    return next(n);
}
void* _ZnwmSt11align_val_t(size_t n, size_t align) {
    static AlignedNewFn next;
    if (!next) next = (AlignedNewFn)dlsym(RTLD_NEXT, "_ZnwmSt11align_val_t");
    Record();
    return next(n, align);
}

void SDL_GL_SwapWindow(void* window) {
    static SwapFn next;
    if (!next) next = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    // The swap comes before the count, so allocations made inside it belong to the frame it ends.
    next(window);
    ++frames;
}

__attribute__((destructor)) static void Report(void) {
    const char* path = getenv("ALLOC_REPORT");
    FILE* out = path ? fopen(path, "w") : stderr;
    if (!out) return;
    // Leaving at frame 450 with the defaults gives 450 - 300 = 150. Leaving before `from` gives a
    // negative number, raised to 1 to keep the divisions valid.
    long measured = (frames < until ? frames : until) - from;
    if (measured < 1) measured = 1;
    fprintf(out,
            "frames %ld measured %ld: main thread %.2f allocations per frame, other threads %.2f\n",
            frames, measured, (double)counted / (double)measured,
            (double)otherThreads / (double)measured);
    for (int i = 0; i < SLOTS; ++i)
        if (siteCount[i])
            fprintf(out, "%ld %lx %lx\n", siteCount[i], (unsigned long)site[i][0],
                    (unsigned long)site[i][1]);
    if (path) fclose(out);
}
