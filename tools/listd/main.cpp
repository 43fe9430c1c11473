// vexidor-listd: the server list games announce themselves on and machines
// looking for a game download. See README.md "The server list".
#include <csignal>
#include <cstdio>
#include <httplib.h>
#include <pthread.h>
#include <thread>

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
    // The server threads never see SIGINT/SIGTERM; this thread waits for them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    httplib::Server srv;
    listdsetup(srv, st);
    if (!srv.bind_to_port(cfg.bind, cfg.port)) {
        fprintf(stderr, "vexidor-listd: cannot listen on %s:%d\n", cfg.bind.c_str(), cfg.port);
        listdclose(st);
        return 1;
    }
    printf("vexidor-listd: listening on %s:%d, entries in %s, expiry %d s\n", cfg.bind.c_str(), cfg.port,
           cfg.db.c_str(), cfg.expiry);
    fflush(stdout);
    std::thread serve([&srv] { srv.listen_after_bind(); });
    int sig = 0;
    sigwait(&stop, &sig);
    srv.stop();
    serve.join();
    listdclose(st);
    return 0;
}
