// Loaded into the real game by tools/bench/run (LD_PRELOAD) to time its presented frames with not
// a line of the game changed. VOLKRANE_BENCH_FRAMES=N asks the game to quit, as the window's close
// button does, once N frames are presented; VOLKRANE_BENCH_OUT=FILE then receives, one a line, the
// microseconds between each presented frame and the one before it. VOLKRANE_BENCH_ENTER_AT=K
// presses Enter once K frames are presented (on the title: a new game). VOLKRANE_BENCH_LAUNCHED=NS,
// the wall clock's nanoseconds when the process was launched, has the first presented frame's
// time since then, in milliseconds, and the window's drawable size ("151.2 1022x584") written to
// VOLKRANE_BENCH_FIRST=FILE: start-up as a player sees it, before anything is torn down at exit.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static void noteFirstFrame(SDL_Window* window) {
  const char* launched = getenv("VOLKRANE_BENCH_LAUNCHED");
  const char* path = getenv("VOLKRANE_BENCH_FIRST");
  if (!launched || !path) return;
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  const long long ns = t.tv_sec * 1000000000LL + t.tv_nsec - atoll(launched);
  FILE* f = fopen(path, "w");
  if (!f) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  fprintf(f, "%.1f %dx%d\n", (double)ns / 1e6, w, h);
  fclose(f);
}

static long long nowUs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

static void key(Uint32 type) {
  SDL_Event e = {.type = type};
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&e);
}

static void writeIntervals(const long long* at, int n) {
  const char* path = getenv("VOLKRANE_BENCH_OUT");
  FILE* f = path ? fopen(path, "w") : NULL;
  if (!f) return;
  for (int i = 1; i < n; ++i) fprintf(f, "%lld\n", at[i] - at[i - 1]);
  fclose(f);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static void (*swap)(SDL_Window*);
  static long long* at;
  static int wanted = -1, enterAt = -1, presented, noted;
  if (!swap) {
    swap = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const char* frames = getenv("VOLKRANE_BENCH_FRAMES");
    wanted = frames ? atoi(frames) : 0;
    if (wanted > 0) at = calloc((size_t)wanted, sizeof *at);
    const char* enter = getenv("VOLKRANE_BENCH_ENTER_AT");
    enterAt = enter ? atoi(enter) : -1;
  }
  swap(window);
  if (presented == 0 && !noted) {
    noted = 1;
    noteFirstFrame(window);
  }
  if (presented + 1 == enterAt) key(SDL_KEYDOWN);
  if (presented == enterAt) key(SDL_KEYUP);
  if (wanted <= 0 || presented >= wanted) return;
  at[presented++] = nowUs();
  if (presented < wanted) return;
  writeIntervals(at, presented);
  SDL_Event quit = {.type = SDL_QUIT};
  SDL_PushEvent(&quit);
}
