// vexidor-listd: the server list games announce themselves on and machines
// looking for a game download. See README.md "The server list".
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>

#include "options.h"
#include "server.h"

int main(int argc, char **argv)
{
    TListdConfig cfg;
    std::string err;
    int rc = listdoptions(argc, argv, cfg, err);
    if (rc) {
        fprintf(rc == 1 ? stdout : stderr, "%s\n", err.c_str());
        return rc == 1 ? 0 : 2;
    }
    TListdStore *st = listdopen(cfg.db, cfg.expiry, err);
    if (!st) {
        fprintf(stderr, "vexidor-listd: %s\n", err.c_str());
        return 1;
    }
    // Every descriptor the system grants: idle strangers cost one each.
    rlimit fds;
    if (getrlimit(RLIMIT_NOFILE, &fds) == 0 && fds.rlim_cur < fds.rlim_max) {
        fds.rlim_cur = fds.rlim_max;
        setrlimit(RLIMIT_NOFILE, &fds);
    }
    // The server thread never sees SIGINT/SIGTERM; this thread waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    TListdServer *srv = listdstart(st, cfg.bind, cfg.port, TListdLimits(), err);
    if (!srv) {
        fprintf(stderr, "vexidor-listd: %s\n", err.c_str());
        listdclose(st);
        return 1;
    }
    printf("vexidor-listd: listening on %s:%d, entries in %s, expiry %d s\n", cfg.bind.c_str(), cfg.port,
           cfg.db.c_str(), cfg.expiry);
    fflush(stdout);
    int sig = 0;
    sigwait(&stop, &sig);
    listdstop(srv);
    listdclose(st);
    return 0;
}
