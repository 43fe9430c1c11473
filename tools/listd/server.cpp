#include "server.h"

#include <cstdlib>
#include <ctime>
#include <httplib.h>

static long long wallclock() { return (long long)time(nullptr); }
long long (*listdnow)() = wallclock;

static const char USAGE[] = "usage: vexidor-listd [--port N] [--bind ADDR] [--db FILE] [--expiry SECONDS]";

// A whole decimal number within [lo, hi], or 0.
static int number(const char *s, long lo, long hi, int &out)
{
    char *end = nullptr;
    if (!*s || *s == '-' || *s == '+' || *s == ' ')
        return 0;
    long v = strtol(s, &end, 10);
    if (*end || v < lo || v > hi)
        return 0;
    out = (int)v;
    return 1;
}

int listdoptions(int argc, char **argv, TListdConfig &cfg, std::string &err)
{
    for (int i = 1; i < argc; i++) {
        std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            err = USAGE;
            return 1;
        }
        if (opt != "--port" && opt != "--bind" && opt != "--db" && opt != "--expiry") {
            err = "unknown option " + opt + "\n" + USAGE;
            return 2;
        }
        if (i + 1 >= argc || !*argv[i + 1]) {
            err = opt + " needs a value\n" + USAGE;
            return 2;
        }
        const char *v = argv[++i];
        int ok = 1;
        if (opt == "--port")
            ok = number(v, 1, 65535, cfg.port);
        else if (opt == "--expiry")
            ok = number(v, 1, 7 * 24 * 3600, cfg.expiry);
        else if (opt == "--bind")
            cfg.bind = v;
        else
            cfg.db = v;
        if (!ok) {
            err = "bad value for " + opt + ": " + v + "\n" + USAGE;
            return 2;
        }
    }
    return 0;
}

std::string listdaddress(const std::string &remote)
{
    if (remote.rfind("::ffff:", 0) == 0 && remote.find('.') != std::string::npos)
        return remote.substr(7);
    return remote;
}

// What the request occupied on the wire, near enough to refuse big ones.
static size_t requestsize(const httplib::Request &req)
{
    size_t n = req.method.size() + req.target.size() + req.version.size() + 4;
    for (auto &h : req.headers)
        n += h.first.size() + h.second.size() + 4;
    return n;
}

static void reply(httplib::Response &res, int status, const std::string &body)
{
    res.status = status;
    res.set_content(body, "text/plain; charset=us-ascii");
}

void listdsetup(httplib::Server &srv, TListdStore *st)
{
    srv.set_tcp_nodelay(true); // answers are one small write: no waiting for ACKs
    srv.set_read_timeout(5, 0);
    srv.set_write_timeout(5, 0);
    srv.set_keep_alive_timeout(5);
    srv.set_keep_alive_max_count(100);
    srv.set_payload_max_length(LISTD_REQUESTMAX);
    srv.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        if (requestsize(req) > LISTD_REQUESTMAX) {
            reply(res, req.target.size() > LISTD_REQUESTMAX ? 414 : 431, "request too large\n");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.method != "GET") {
            reply(res, 405, "only GET\n");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every path goes through the one parser, which also refuses the others.
    srv.Get(".*", [st](const httplib::Request &req, httplib::Response &res) {
        TListdAnswer a = listdanswer(st, req.target, listdaddress(req.remote_addr), listdnow());
        reply(res, a.status, a.body);
    });
    srv.set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty())
            res.set_content("error\n", "text/plain; charset=us-ascii");
    });
}
