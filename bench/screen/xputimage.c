/* The limit of presenting a screen through X: XPutImage of a whole
   WIDTHxHEIGHT 24-bit image into a window, then XSync, ROUNDS times.
   Prints the median milliseconds of one round.
   Usage: bench_screen_xputimage WIDTH HEIGHT ROUNDS (on $DISPLAY) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Times how long an X server takes to accept one full-window image from client memory. The window
   is mapped and the image filled before the clock starts, and the times of the rounds are then
   sorted. The median is the only thing written to standard output, so a caller can read it as a
   plain number. */
static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: bench_screen_xputimage WIDTH HEIGHT ROUNDS\n");
    return 2;
  }
  int w = atoi(argv[1]), h = atoi(argv[2]), rounds = atoi(argv[3]);
  if (w <= 0 || h <= 0 || rounds <= 0 || rounds > 100000) return 2;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "bench_screen_xputimage: no X server\n");
    return 1;
  }
  int s = DefaultScreen(d);
  Window win = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, (unsigned)w, (unsigned)h, 0, 0, 0);
  XSelectInput(d, win, StructureNotifyMask);
  XMapWindow(d, win);
  XEvent e;
  /* Drawing into a window that is not yet mapped is lost, so the timing waits for MapNotify. */
  do XWindowEvent(d, win, StructureNotifyMask, &e);
  while (e.type != MapNotify);
  GC gc = XCreateGC(d, win, 0, NULL);
  unsigned* pixels = malloc((size_t)w * (size_t)h * 4);
  for (size_t i = 0; i < (size_t)w * (size_t)h; ++i) pixels[i] = (unsigned)(i * 2654435761u) & 0xFFFFFF;
  XImage* image = XCreateImage(d, DefaultVisual(d, s), 24, ZPixmap, 0, (char*)pixels, (unsigned)w, (unsigned)h, 32, w * 4);
  double* times = malloc(sizeof(double) * (size_t)rounds);
  for (int i = 0; i < rounds; ++i) {
    double t0 = now_ms();
    XPutImage(d, win, gc, image, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
    /* XPutImage may merely queue its request; XSync returns once the server has processed it. */
    XSync(d, False);
    times[i] = now_ms() - t0;
  }
  qsort(times, (size_t)rounds, sizeof(double), by_value);
  printf("%.3f\n", times[rounds / 2]);
  /* XDestroyImage would free the pixels too, so the pointer is cleared and they are freed once,
     below. */
  image->data = NULL;
  XDestroyImage(image);
  free(pixels);
  free(times);
  XFreeGC(d, gc);
  XCloseDisplay(d);
  return 0;
}
