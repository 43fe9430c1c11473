// Placeholder until the replication layer lands: a host with no peers whose
// objects live only here.
#include "platform/net.h"

struct TNetObject { int state = OBJ_CREATED; };
struct THost { };

THostRef CreateHost() { return std::make_shared<THost>(); }
int ListenHost(const THostRef &, int) { return 0; }
int ConnectHost(const THostRef &, const std::string &, int, int) { return 0; }
void SyncHost(const THostRef &) {}
std::vector<TNetObjectRef> HostObjects(const THostRef &, int) { return {}; }
TNetObjectRef CreateObject(const THostRef &) { return std::make_shared<TNetObject>(); }
void SetInt(const TNetObjectRef &, int, int) {}
void SetFloat(const TNetObjectRef &, int, float) {}
void SetString(const TNetObjectRef &, int, const std::string &) {}
int GetInt(const TNetObjectRef &, int) { return 0; }
float GetFloat(const TNetObjectRef &, int) { return 0; }
std::string GetString(const TNetObjectRef &, int) { return ""; }
int ObjectState(const TNetObjectRef &obj) { return obj ? obj->state : OBJ_CLOSED; }
int ObjectIsLocal(const TNetObjectRef &obj) { return obj ? 1 : 0; }
void CloseObject(const TNetObjectRef &obj)
{
    if (obj)
        obj->state = OBJ_CLOSED;
}
TNetObjectRef CreateMessage(const THostRef &) { return std::make_shared<TNetObject>(); }
void SendMessage(const TNetObjectRef &, const TNetObjectRef &) {}
std::vector<TNetObjectRef> HostMessages(const THostRef &) { return {}; }
void CloseHost(const THostRef &) {}
