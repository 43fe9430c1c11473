/*
 * Turns a peer address into its stored text form, and an address into the text of its /24 or /48
 * network.
 */
#include "address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

std::string listdaddress(const std::string &remote)
{
    // Only the mapped IPv4 form, which contains a dot, is unwrapped by dropping the 7-character
    // prefix.
    if (remote.rfind("::ffff:", 0) == 0 && remote.find('.') != std::string::npos)
        return remote.substr(7);
    return remote;
}

std::string listdaddress(const sockaddr *sa)
{
    char text[INET6_ADDRSTRLEN] = "";
    // A null or non-IP address leaves text empty, which gives an empty string.
    if (sa && sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &((const sockaddr_in *)sa)->sin_addr, text, sizeof text);
    else if (sa && sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &((const sockaddr_in6 *)sa)->sin6_addr, text, sizeof text);
    return listdaddress(std::string(text));
}

std::string listdnetwork(const std::string &address)
{
    unsigned char a[16] = {};
    char text[INET6_ADDRSTRLEN] = "";
    if (inet_pton(AF_INET, address.c_str(), a) == 1) {
        a[3] = 0;
        inet_ntop(AF_INET, a, text, sizeof text);
        return std::string(text) + "/24";
    }
    if (inet_pton(AF_INET6, address.c_str(), a) == 1) {
        // Keeps the first 6 bytes, the 48-bit prefix.
        for (int i = 6; i < 16; i++)
            a[i] = 0;
        inet_ntop(AF_INET6, a, text, sizeof text);
        return std::string(text) + "/48";
    }
    return address;
}
