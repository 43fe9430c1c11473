// Turns the objects other machines created into replicas on this one.
// Called once per frame right after the frame's one SyncHost.
#pragma once
#include "platform/net.h"

// SyncHost, then a replica for every object created elsewhere since the
// previous sync.
void dispatch();
// The replica for one remote object, chosen by its kind tag (slot 9).
void dispatchobject(const TNetObjectRef &o);
// Objects that arrived before the match began (a machine already in its
// match while this one was in its last lobby frame): the next dispatch
// turns them into replicas first.
void dispatchlater(const TNetObjectRef &o);
void resetdispatch();
// 1 once this joined machine's host is gone during the match: it hears
// nobody any more, and the match is over.
extern int hostleft;
