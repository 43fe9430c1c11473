// Where a request came from, as vexidor-listd stores and caps it.
#pragma once
#include <string>

struct sockaddr;

// The connection's address as stored: IPv4 mapped into IPv6 is unwrapped.
std::string listdaddress(const std::string &remote);
std::string listdaddress(const sockaddr *sa);
// The network an address belongs to for the per-network cap: its /24 for
// IPv4 ("192.0.2.0/24"), its /48 for IPv6 ("2001:db8:1::/48"); anything
// else is a network of its own.
std::string listdnetwork(const std::string &address);
