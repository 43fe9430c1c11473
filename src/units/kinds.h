// The five combat unit kinds: their values, the local classes made by the
// barracks, and the replicas that mirror them on other machines.
#pragma once
#include <memory>
#include <string>

#include "assets/assets.h"
#include "platform/net.h"
#include "units/unit.h"

enum { WEAPON_GUN = 1, WEAPON_BEAM, WEAPON_BLAST };

// Slot 6 of a kamikaze's object is 1 once it blasted. Other machines blast
// only then; a kamikaze whose object just closes (killed, recalled, its
// machine gone) vanishes quietly there.
enum { NETBLAST = 6 };

// What sets one kind apart; one constant table per kind file.
struct TKind {
    const char *tag; // unittype and the kind tag of slot 9
    float life, speed, range, dmg;
    int reload; // ms between shots of a gun
    int weapon; // WEAPON_*
    TImageRef *front, *back; // back is Null for the kamikaze
    TSoundRef *shot;         // firing sound of a gun
    int recoil;              // the gun sprite kicks back
    int reacts;              // its victims answer and it backs off from shorter guns
    float laserbonus;        // extra damage against a laser, times dmg
    int ampslot;             // publishes its recoil in slot 24
    float rlife, rrange;     // a replica's fixed life and range
    void (*spark)(int x, int y);  // hit spark of a local shot
    void (*rspark)(int x, int y); // hit spark shown by a replica
};

extern const TKind mitrakind, kamikazekind, tankkind, sniperkind, laserkind;

// A local unit of one kind. The kinds differ only by their table, except for
// the laser's sound and the kamikaze's blast.
struct tunitkind : TUnit {
    const TKind *kind = nullptr;
    ~tunitkind() override;
    void SetNetData() override;
    void Draw() override;
    void Destroy() override;
    void ApplyAbility() override {}
    void Attack() override;
};
struct tmitra : tunitkind {};
struct ttank : tunitkind {};
struct tsniper : tunitkind {};
struct tlaser : tunitkind {};
struct tkamikaze : tunitkind {
    void boom();
};

// Factories: a unit of the kind at world point (x, y) for the side `player`
// in colour (r, g, b), entered in tilegrid, with its replicated object. The
// barracks then stores it in a slot, sets compowned, rp and rt and applies
// the overrides (applyoverrides).
TUnitRef cmitra(int x, int y, const std::string &player, int r, int g, int b);
TUnitRef ckamikaze(int x, int y, const std::string &player, int r, int g, int b);
TUnitRef ctank(int x, int y, const std::string &player, int r, int g, int b);
TUnitRef csniper(int x, int y, const std::string &player, int r, int g, int b);
TUnitRef claser(int x, int y, const std::string &player, int r, int g, int b);
// By the barracks' type number: 1 machine gun, 2 kamikaze, 3 tank, 4 sniper,
// 5 laser; Null for any other number.
TUnitRef cunit(int type, int x, int y, const std::string &player, int r, int g, int b);

// The replica of another machine's unit. It never runs orders; its Draw,
// which the match loop calls every frame, mirrors the slots.
struct trunit : TUnit {
    const TKind *kind = nullptr;
    TNetObjectRef i;      // the incoming object
    int lasthit = 0;      // ms of the last remote hit applied
    int cleared = 0;      // the tiles around it were cleared during this stay inside
    int hitx = 0, hity = 0; // last announced shot point
    int beamframe = 0;
    ~trunit() override;
    void Update() override {}
    void SetNetData() override {}
    void Draw() override;
    void Destroy() override {}
    void ApplyAbility() override {}
    void Attack() override {}
};
struct trmitra : trunit {};
struct trtank : trunit {};
struct trsniper : trunit {};
struct trlaser : trunit {};
struct trkamikaze : trunit {};

// Replica factories, taking the incoming object; entered in runits.
TUnitRef crmitra(const TNetObjectRef &o);
TUnitRef crkamikaze(const TNetObjectRef &o);
TUnitRef crtank(const TNetObjectRef &o);
TUnitRef crsniper(const TNetObjectRef &o);
TUnitRef crlaser(const TNetObjectRef &o);

// Shared by the kind files.
TUnitRef createkind(const std::shared_ptr<tunitkind> &u, const TKind &k, int x, int y,
                    const std::string &player, int r, int g, int b);
TUnitRef createreplica(const std::shared_ptr<trunit> &u, const TKind &k, const TNetObjectRef &o);
