#include "server.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "address.h"

static long long wallclock() { return (long long)time(nullptr); }
long long (*listdnow)() = wallclock;

struct TListdServer {
    MHD_Daemon *daemon = nullptr;
    TListdStore *st = nullptr;
    int port = 0;
    int pernet = LISTD_PERNET;
    std::mutex lock;
    std::map<std::string, int> nets; // open connections per network
};

// Each connection keeps the raw target of its request (the library splits
// and unescapes its own copy; the query is parsed as it was sent) and
// whether the request was seen once already.
struct TListdRequest {
    std::string target;
    int seen = 0;
    std::string network; // counted in TListdServer::nets while open
};

// A new connection from a network holding its share is refused before it
// is set up; the count follows the connections the library really opens.
static MHD_Result admit(void *cls, const sockaddr *sa, socklen_t)
{
    TListdServer *srv = (TListdServer *)cls;
    std::string net = listdnetwork(listdaddress(sa));
    std::lock_guard<std::mutex> hold(srv->lock);
    auto at = srv->nets.find(net);
    return at == srv->nets.end() || at->second < srv->pernet ? MHD_YES : MHD_NO;
}

static void connectionnote(void *cls, MHD_Connection *c, void **context, MHD_ConnectionNotificationCode code)
{
    TListdServer *srv = (TListdServer *)cls;
    std::lock_guard<std::mutex> hold(srv->lock);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo *info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        TListdRequest *r = new TListdRequest;
        r->network = listdnetwork(listdaddress(info ? info->client_addr : nullptr));
        srv->nets[r->network]++;
        *context = r;
        return;
    }
    TListdRequest *r = (TListdRequest *)*context;
    if (r && --srv->nets[r->network] <= 0)
        srv->nets.erase(r->network);
    delete r;
    *context = nullptr;
}

static void *keeptarget(void *, const char *uri, MHD_Connection *c)
{
    const MHD_ConnectionInfo *info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    TListdRequest *r = info ? (TListdRequest *)info->socket_context : nullptr;
    if (r) {
        r->target = uri;
        r->seen = 0;
    }
    return r;
}

static MHD_Result addsize(void *cls, MHD_ValueKind, const char *key, const char *value)
{
    *(size_t *)cls += strlen(key) + (value ? strlen(value) : 0) + 4;
    return MHD_YES;
}

static int tokenchar(char c) { return c >= 'A' && c <= 'Z'; }

// Status and body for one request: the method, the raw target and the
// request's size on the wire, near enough to refuse big ones.
static TListdAnswer front(TListdStore *st, const std::string &method, const std::string &target, size_t size,
                          const std::string &address)
{
    TListdAnswer a;
    a.body = "bad request\n";
    if (method.empty() || !std::all_of(method.begin(), method.end(), tokenchar))
        a.status = 400;
    else if (size > LISTD_REQUESTMAX)
        a.status = target.size() > LISTD_REQUESTMAX ? 414 : 431, a.body = "request too large\n";
    else if (method != "GET")
        a.status = 405, a.body = "only GET\n";
    else
        a = listdanswer(st, target, address, listdnow());
    return a;
}

static MHD_Result reply(MHD_Connection *c, const TListdAnswer &a)
{
    MHD_Response *r = MHD_create_response_from_buffer(a.body.size(), (void *)a.body.data(), MHD_RESPMEM_MUST_COPY);
    if (!r)
        return MHD_NO;
    MHD_add_response_header(r, "Content-Type", "text/plain; charset=utf-8");
    MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
    MHD_Result ok = MHD_queue_response(c, a.status, r);
    MHD_destroy_response(r);
    return ok;
}

static int hasbody(MHD_Connection *c)
{
    return MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH) ||
           MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
}

// Called once the headers are in, and again once the request is whole. A
// request with a body is answered at once and its body never read (the
// library then closes the connection); others at the second call, which
// keeps the connection open for the next request.
static MHD_Result onrequest(void *cls, MHD_Connection *c, const char *, const char *method, const char *version,
                            const char *, size_t *uploadsize, void **request)
{
    TListdServer *srv = (TListdServer *)cls;
    TListdRequest *r = (TListdRequest *)*request;
    if (!r || *uploadsize)
        return MHD_NO;
    if (!r->seen++ && !hasbody(c))
        return MHD_YES;
    size_t size = strlen(method) + r->target.size() + strlen(version) + 4;
    MHD_get_connection_values(c, MHD_HEADER_KIND, addsize, &size);
    const MHD_ConnectionInfo *info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    std::string address = listdaddress(info ? info->client_addr : nullptr);
    return reply(c, front(srv->st, method, r->target, size, address));
}

// A listening socket on bind:port, both IPv4 and IPv6 on an IPv6 address;
// -1 and a message when it cannot be had.
static int listenon(const std::string &bind, int port, std::string &err)
{
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    std::string service = std::to_string(port);
    int fd = -1;
    if (getaddrinfo(bind.c_str(), service.c_str(), &hints, &found) == 0 && found) {
        fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        int one = 1, zero = 0;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (found->ai_family == AF_INET6)
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
        if (fd >= 0 && (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || listen(fd, 1024) != 0)) {
            close(fd);
            fd = -1;
        }
    }
    if (found)
        freeaddrinfo(found);
    if (fd < 0)
        err = "cannot listen on " + bind + ":" + std::to_string(port);
    return fd;
}

// As many connections as descriptors allow, with some left for the store.
static unsigned connectionlimit()
{
    rlimit fds{};
    getrlimit(RLIMIT_NOFILE, &fds);
    rlim_t room = fds.rlim_cur > 64 ? fds.rlim_cur - 32 : 32;
    return (unsigned)std::min<rlim_t>(room, LISTD_CONNECTIONS);
}

TListdServer *listdstart(TListdStore *st, const std::string &bind, int port, const TListdLimits &limits,
                         std::string &err)
{
    int fd = listenon(bind, port, err);
    if (fd < 0)
        return nullptr;
    TListdServer *srv = new TListdServer;
    srv->st = st;
    srv->pernet = limits.pernet;
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr *)&a, &len);
    srv->port = ntohs(a.ss_family == AF_INET6 ? ((sockaddr_in6 *)&a)->sin6_port : ((sockaddr_in *)&a)->sin_port);
    srv->daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, admit, srv, onrequest, srv, MHD_OPTION_LISTEN_SOCKET,
        fd, MHD_OPTION_CONNECTION_MEMORY_LIMIT, (size_t)LISTD_MEMORY, MHD_OPTION_CONNECTION_TIMEOUT,
        (unsigned)limits.timeout, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.perip, MHD_OPTION_CONNECTION_LIMIT,
        connectionlimit(), MHD_OPTION_NOTIFY_CONNECTION, connectionnote, srv, MHD_OPTION_URI_LOG_CALLBACK,
        keeptarget, nullptr, MHD_OPTION_END);
    if (!srv->daemon) {
        close(fd);
        delete srv;
        err = "cannot start the HTTP service on " + bind + ":" + std::to_string(port);
        return nullptr;
    }
    return srv;
}

int listdport(const TListdServer *srv) { return srv ? srv->port : 0; }

void listdstop(TListdServer *srv)
{
    if (!srv)
        return;
    MHD_stop_daemon(srv->daemon);
    delete srv;
}
