// mapwait PROGRAM [ARGS...]: milliseconds from fork until the X server maps a top-level window
// (MapNotify on the root window), then SIGTERM to the program. LINGER_MS=n waits n ms before
// ending it (to let work queued behind the first frame run). Gives up after 15 s.
//   cc -O2 bench/startup/mapwait.c -o mapwait -lxcb
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 2;
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, s->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    alarm(15);
    double t0 = now();
    pid_t p = fork();
    if (p == 0) {
        alarm(0);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    xcb_generic_event_t* e;
    while ((e = xcb_wait_for_event(c))) {
        int mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        free(e);
        if (mapped) {
            printf("%.1f\n", now() - t0);
            break;
        }
    }
    if (getenv("LINGER_MS"))
        usleep(atoi(getenv("LINGER_MS")) * 1000);
    kill(p, SIGTERM);
    waitpid(p, NULL, 0);
    return 0;
}
